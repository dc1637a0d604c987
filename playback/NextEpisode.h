#pragma once
#include <QString>
#include <optional>

// The portal's next-episode service: the request for the playing episode and what its
// reply means.
namespace NextEpisode {

// The request path after the portal's base address, for an episode key "id-v-v1-title";
// nothing when the key names no portal episode.
std::optional<QString> RequestPath(const QString &episodeKey);

struct Result {
    QString link;       // "0", "1", "3" or the next episode's "razeri://" link
    QString mediaUrl;   // "0", "1" or the next episode's media address
    bool failed = false;
};

// What a reply (exact text) means for the episode key; a reply that could add, split or
// shift a history line or a link field, or names a media no portal may send (a local
// file), counts as failed.
Result FromReply(const QString &reply, const QString &episodeKey);

} // namespace NextEpisode
