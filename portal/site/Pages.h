#pragma once
#include "core/http/HttpMessage.h"
#include "site/Catalogue.h"

#include <QString>

class MediaFiles;

// Home page ("?31"; "?30" after the client's retry): the catalogue with posters and links.
QString HomePage(const Catalogue &catalogue, const QString &host, bool afterRetry);

// Play page "pp.htm?<id>-<v>-<v1>-<title>-<marker>": the title's episodes as "razeri://" links.
HttpResponse PlayPage(const Catalogue &catalogue, const QString &host, const QByteArray &query);

// Web-player page "ozla.htm?<kind>|<media>|<episode>|<title>": an HTML5 video of the episode.
HttpResponse WebPlayerPage(const QByteArray &query);

// Live-TV page "ozlatv.htm?ch=<n>": the channel's clip in a loop.
HttpResponse LiveTvPage(const Catalogue &catalogue, const QString &host, const QByteArray &query);

// Channel list "list/tvlist.html".
QString ChannelListPage(const Catalogue &catalogue, const QString &host);

// The player's idle page "ad/p.htm".
QString IdlePlayerPage();

// "book/index.asp?key=…&user=<installation id>[&u_name=<name>]": the user's own page.
QString UserHomePage(const QByteArray &query, int visits);

// "book/fabu.asp?user=…[&u_name=…]": the user's publishing page.
QString PublishPage(const QByteArray &query);

// "js/music.html": a few tones in an HTML5 audio player.
QString MusicPage(const Catalogue &catalogue);

// "setup.asp": the upgrade page.
QString SetupPage(const QString &publishedVersion);

// The pages behind the client's player and update download addresses.
QString PlayerDownloadPage();
QString UpdateDownloadPage(const QString &publishedVersion);

// A plain error page with a status code.
HttpResponse ErrorPage(int status, const QString &message);
