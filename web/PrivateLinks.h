#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The private link forms the portal's pages and the history pages use to talk to the client.
namespace PrivateLinks {

// The text of a link with every `scheme` removed and then one trailing "/" removed.
QString Payload(const QString &url, const QString &scheme);

// Field i of a split link, "" when missing.
QString Field(const QStringList &fields, int i);

// A whole-number field; text that is not a number reads as 0.
qint64 Number(const QString &field);

// "ozlavod://id-x-y-title": a title's play page is wanted.
struct TitleLink {
    qint64 id = 0;
    QString title;   // escaped, up to its first "-"
};
TitleLink ParseTitleLink(const QString &url);

// "razeri://kind&&&media&&&title&&&episode&&&id&&&v&&&v1": one episode to play.
struct EpisodeLink {
    QString kind, media, title, episode, id, v, v1;   // texts as written (escaped)
};
EpisodeLink ParseEpisodeLink(const QString &url);

// The line number of an "open://n" or "delk://n" history link (the form only counts at the
// very start); nothing for any other text.
std::optional<int> HistoryLine(const QString &url, const QString &scheme);

} // namespace PrivateLinks
