#pragma once
#include "site/Catalogue.h"

#include <QString>
#include <QStringList>

// The portal's private link forms and the queries of its play and web-player pages.

// "ozlavod://<id>-0-0-<escaped title>": opens the title's play page in the client.
QString OzlavodLink(const Title &title);

// "razeri://<kind>&&&<media>&&&<title>&&&<episode>&&&<id>&&&<v>&&&<v1>" (texts escaped):
// plays episode `episode` (1-based) of source `source` (0-based; the link carries it 1-based as v).
QString RazeriLink(const Title &title, int source, int episode, const QString &mediaAddress);

// The http address of a clip on this portal, as reached through the given Host header.
// Clips of a source the client's own player plays (kind "qvod") are addressed under
// "/qvod/", the others under "/media/": the client tells the two apart by "qvod" in
// the address when it plays an entry of its history again.
QString MediaAddress(const QString &host, const QString &clip, const QString &kind);

// The address an episode is played from: its "qvod://" address for a peer-to-peer source
// whose media were made, else its http address.
QString EpisodeAddress(const QString &host, const Source &source, const Episode &episode);

// The play page's query "<id>-<v>-<v1>-<escaped title>-<marker>"; the title may itself contain "-".
struct PlayPageQuery
{
    bool valid = false;
    int id = 0;
    int v = 0;
    int v1 = 0;
    QString title;                  // escaped, as sent
    QString marker;                 // "0" playing, "11" list, or v followed by v1 + 1: continue there
};
PlayPageQuery ParsePlayPageQuery(const QByteArray &query);

// The web-player page's query "<kind>|<media>|<episode>|<title>", the three texts still escaped.
// Returns the four fields, or an empty list when the query does not have them.
QStringList ParseWebPlayerQuery(const QByteArray &query);
