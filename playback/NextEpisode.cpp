#include "playback/NextEpisode.h"

#include "core/text/TextNumber.h"
#include "core/text/EscapeText.h"
#include "core/addresses/PortalMediaAddress.h"

#include <QStringList>

namespace {

// Part i of the key, "" when missing.
QString part(const QStringList &parts, int i)
{
    return i < parts.size() ? parts.at(i) : QString();
}

// The episode name goes into the next link as it stands, and from there into the history:
// a line end, NUL, "|" or "&" there would add or shift fields or lines. A reply that
// holds one is not trusted at all.
bool isSafeReply(const QString &reply, const QString &episodeName)
{
    for (const QChar c : reply) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return false;
    }
    return !episodeName.contains(u'|') && !episodeName.contains(u'&');
}

} // namespace

std::optional<QString> NextEpisode::RequestPath(const QString &episodeKey)
{
    if (episodeKey == QStringLiteral("0") || !episodeKey.contains(u'-'))
        return std::nullopt;
    const QStringList k = episodeKey.split(u'-');
    return QStringLiteral("h.asp?id=") + part(k, 0) + QStringLiteral("&v=") + QString::number(TextToNumber(part(k, 1)) - 1)
        + QStringLiteral("&v1=") + part(k, 2);
}

NextEpisode::Result NextEpisode::FromReply(const QString &reply, const QString &episodeKey)
{
    if (reply == QStringLiteral("1"))
        return {QStringLiteral("1"), QStringLiteral("1"), false};
    if (reply == QStringLiteral("0"))
        return {QStringLiteral("0"), QStringLiteral("0"), false};
    const QStringList r = reply.split(u'$');
    if (r.size() > 1 && isSafeReply(reply, r.at(0)) && IsPortalMediaAddress(r.at(1))) {
        const QStringList k = episodeKey.split(u'-');
        // The link carries its texts escaped, and so does the history line it becomes: the
        // name goes in escaped whether the portal sent it escaped or not (it shows the same).
        const QString name = EscapeText(UnescapeText(r.at(0)));
        const QString link = QStringList{QStringLiteral("razeri://qvod"), EscapeText(r.at(1)), part(k, 3), name,
                                         part(k, 0), part(k, 1), QString::number(TextToNumber(part(k, 2)) + 1)}
                                 .join(QStringLiteral("&&&"));
        return {link, r.at(1), false};
    }
    return {QStringLiteral("3"), QStringLiteral("0"), true};
}
