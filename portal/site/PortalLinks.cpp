/*
 * Builds the portal's private link forms and http media addresses, and splits the play page and
 * web-player queries back into fields. The builders pass every text through EscapeText, and the
 * parsers leave fields escaped, so decoding is left to the caller.
 */
#include "site/PortalLinks.h"
#include "core/text/EscapeText.h"

QString OzlavodLink(const Title &title)
{
    return QStringLiteral("ozlavod://%1-0-0-%2").arg(title.id).arg(EscapeText(title.name));
}

QString RazeriLink(const Title &title, int source, int episode, const QString &mediaAddress)
{
    // Precondition: `source` is a valid 0-based index and `episode` a valid 1-based index into
    // that source's episodes, since at() takes both as given.
    const Source &s = title.sources.at(source);
    const QStringList fields = {s.kind,
                                EscapeText(mediaAddress),
                                EscapeText(title.name),
                                EscapeText(s.episodes.at(episode - 1).name),
                                QString::number(title.id),
                                QString::number(source + 1),
                                QString::number(episode)};
    return QStringLiteral("razeri://") + fields.join(QStringLiteral("&&&"));
}

QString MediaAddress(const QString &host, const QString &clip, const QString &kind)
{
    const QString folder = kind == QStringLiteral("qvod") ? QStringLiteral("qvod") : QStringLiteral("media");
    return QStringLiteral("http://%1/%2/%3").arg(host, folder, clip);
}

QString EpisodeAddress(const QString &host, const Source &source, const Episode &episode)
{
    // A peer-to-peer source whose episode has no peer address falls back to the http address.
    if (source.peerToPeer && !episode.peerAddress.isEmpty())
        return episode.peerAddress;
    return MediaAddress(host, episode.clip, source.kind);
}

namespace {

bool readInt(const QString &text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

} // namespace

PlayPageQuery ParsePlayPageQuery(const QByteArray &query)
{
    PlayPageQuery parsed;
    // Example: "12-0-0-a-b-0" splits into six parts, giving id 12, v 0, v1 0 and marker "0", with
    // the middle parts rejoined as title "a-b". Fewer than five parts, or a non-number among the
    // first three, leaves `valid` false.
    const QStringList parts = QString::fromLatin1(query).split(u'-');
    if (parts.size() < 5)
        return parsed;
    if (!readInt(parts[0], parsed.id) || !readInt(parts[1], parsed.v) || !readInt(parts[2], parsed.v1))
        return parsed;
    parsed.marker = parts.last();
    parsed.title = parts.mid(3, parts.size() - 4).join(u'-');
    parsed.valid = true;
    return parsed;
}

QStringList ParseWebPlayerQuery(const QByteArray &query)
{
    QString text = QString::fromLatin1(query);
    // A browser may have percent-encoded the separators; escape() never leaves a bare "|" inside a field.
    if (!text.contains(u'|'))
        text.replace(QStringLiteral("%7C"), QStringLiteral("|"), Qt::CaseInsensitive);
    const QStringList fields = text.split(u'|');
    return fields.size() == 4 ? fields : QStringList();
}
