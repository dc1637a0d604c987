/*
 * Answers the client's next-episode request from the catalogue, checking the three numbers and the
 * title before it looks up the episode after v1.
 */
#include "site/NextEpisodeService.h"
#include "site/Catalogue.h"
#include "site/PortalLinks.h"
#include "site/QueryText.h"
#include "core/text/EscapeText.h"

namespace {

bool readNumber(const QByteArray &query, const QByteArray &key, int &value)
{
    bool ok = false;
    value = QueryValue(query, key).toInt(&ok);
    return ok;
}

} // namespace

QByteArray NextEpisodeReply(const Catalogue &catalogue, const QString &host, const QByteArray &query)
{
    int id = 0, source = 0, episode = 0;
    if (!readNumber(query, "id", id) || !readNumber(query, "v", source) || !readNumber(query, "v1", episode))
        return "error: id, v and v1 must be numbers";
    const Title *title = catalogue.title(id);
    if (!title)
        return "error: no such title";
    if (source < 0 || source >= title->sources.size() || episode < 0)
        return "error: no such source or episode";
    // v1 is a 1-based episode number, so the next episode sits at index v1: with 5 out and v1 = 3,
    // index 3 (episode 4) is returned.
    const int next = episode + 1;
    if (next <= title->availableEpisodes()) {
        const Source &s = title->sources.at(source);
        const Episode &e = s.episodes.at(next - 1);
        return (EscapeText(e.name) + u'$' + EpisodeAddress(host, s, e)).toUtf8();
    }
    // On an airing series with 5 of 12 out, v1 = 5 answers "0". A finished 12-episode series
    // answers "1" for v1 = 12.
    if (title->airing && next <= title->plannedEpisodes())
        return "0";
    return "1";
}
