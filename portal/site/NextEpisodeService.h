#pragma once
#include <QByteArray>
#include <QString>

class Catalogue;

// "h.asp?id=<id>&v=<source, 0-based>&v1=<episode>": the episode after v1 as
// "<escaped name>$<media address>", "1" when there is none, "0" when the series is
// airing and that episode is not out yet; any malformed request gets an error text.
QByteArray NextEpisodeReply(const Catalogue &catalogue, const QString &host, const QByteArray &query);
