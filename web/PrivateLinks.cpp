/*
 * Splits the private link addresses into their fields. Payload removes the scheme. Field and
 * Number turn missing or non-numeric parts into "" or 0, so no parser here ever fails.
 */
#include "web/PrivateLinks.h"

#include "core/text/TextNumber.h"

QString PrivateLinks::Payload(const QString &url, const QString &scheme)
{
    QString payload = url;
    // remove drops every occurrence of the scheme, not just the leading one.
    payload.remove(scheme);
    if (payload.endsWith(u'/'))
        payload.chop(1);
    return payload;
}

QString PrivateLinks::Field(const QStringList &fields, int i)
{
    return i < fields.size() ? fields.at(i) : QString();
}

qint64 PrivateLinks::Number(const QString &field)
{
    return TextToNumber(field);
}

PrivateLinks::TitleLink PrivateLinks::ParseTitleLink(const QString &url)
{
    const QStringList fields = Payload(url, QStringLiteral("ozlavod://")).split(u'-');
    return {Number(Field(fields, 0)), Field(fields, 3)};
}

PrivateLinks::EpisodeLink PrivateLinks::ParseEpisodeLink(const QString &url)
{
    // Splitting on "&&&" keeps any single "&" inside a field intact.
    const QStringList f = Payload(url, QStringLiteral("razeri://")).split(QStringLiteral("&&&"));
    return {Field(f, 0), Field(f, 1), Field(f, 2), Field(f, 3), Field(f, 4), Field(f, 5), Field(f, 6)};
}

std::optional<int> PrivateLinks::HistoryLine(const QString &url, const QString &scheme)
{
    if (!url.startsWith(scheme))
        return std::nullopt;
    QString rest = url.mid(scheme.size());
    if (scheme == QStringLiteral("delk://"))
        rest.remove(u'/');
    else
        rest = Payload(rest, scheme);
    return int(Number(rest));
}
