/*
 * Portal is the demo site's request handler. It owns the catalogue, the accounts store, the media
 * files, the tracker and the test controls, and holds a published version that admin requests may
 * change. handle() is the entry point: admin requests with the token go to admin(), others may be
 * refused for re-encoded targets and otherwise go through route(), and each routed result then
 * passes through the test-control rule for its path. open() creates the data folder and opens the
 * accounts database in it.
 */
#include "site/Portal.h"
#include "site/AccountServices.h"
#include "site/NextEpisodeService.h"
#include "site/PageFrame.h"
#include "site/Pages.h"
#include "site/QueryText.h"
#include "site/Seeder.h"
#include "core/addresses/QvodAddress.h"

#include <QDir>
#include <QFile>

// The version given at start is kept apart so that /admin/reset can restore it after
// /admin/version has changed it.
Portal::Portal(const QString &dataFolder, const QString &publishedVersion)
    : m_dataFolder(dataFolder), m_startVersion(publishedVersion), m_publishedVersion(publishedVersion), m_media(dataFolder)
{
    loadPeerAddresses();
}

void Portal::loadPeerAddresses()
{
    const QDir media(QDir(m_dataFolder).filePath(QStringLiteral("media")));
    // For each clip, reads up to 4096 bytes of <clip>.qvod in the media folder. A missing file, an
    // address that does not parse or one naming another file yields an empty address.
    m_catalogue.setPeerAddresses([&media](const QString &clip) {
        QFile file(media.filePath(clip + QStringLiteral(".qvod")));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QvodAddress address = QvodAddress::parse(QString::fromUtf8(file.read(4096)).trimmed());
        return address.valid && address.fileName == clip ? address.text : QString();
    });
}

void Portal::setSeeder(Seeder *seeder, const QString &trackerUrl)
{
    m_seeder = seeder;
    m_trackerUrl = trackerUrl;
}

// error must not be null: it is written when the folder cannot be made.
bool Portal::open(QString *error)
{
    if (!QDir().mkpath(m_dataFolder)) {
        *error = QStringLiteral("cannot create the data folder %1").arg(m_dataFolder);
        return false;
    }
    return m_accounts.open(QDir(m_dataFolder).filePath(QStringLiteral("portal.sqlite")), error);
}

HttpResponse Portal::handle(const HttpRequest &request)
{
    // Admin requests are answered only when a token is set and the header matches. Otherwise
    // /admin/ paths reach route() and get the 404 page.
    if (request.path.startsWith("/admin/") && !m_adminToken.isEmpty()
        && request.headers.value(AdminTokenHeader) == m_adminToken)
        return admin(request);
    // The tracker's query carries binary info-hashes percent-encoded by the peers: any byte
    // may show, so only the pages' addresses are held to the strict form.
    const bool strictlyChecked = m_strict && request.path != "/announce";
    HttpResponse response = strictlyChecked && LooksReencoded(request.target) ? ErrorPage(404, QStringLiteral("没有这个页面。"))
                                                                              : route(request);
    // Applied to every routed response, error pages included, but not to admin replies, which
    // return before this point.
    m_control.apply(TestControl::keyOf(request.path), response);
    return response;
}

HttpResponse Portal::route(const HttpRequest &request)
{
    const QByteArray &path = request.path;
    const QByteArray &query = request.query;
    const QString &host = request.host;

    // The query "30" marks the client's retry and adds the welcome-back banner.
    if (path == "/" || path == "/index.htm")
        return HttpResponse::html(200, HomePage(m_catalogue, host, query == "30"));
    if (path == "/pp.htm")
        return PlayPage(m_catalogue, host, query);
    if (path == "/ozla.htm")
        return WebPlayerPage(query);
    if (path == "/ozlatv.htm")
        return LiveTvPage(m_catalogue, host, query);
    if (path == "/list/tvlist.html")
        return HttpResponse::html(200, ChannelListPage(m_catalogue, host));
    if (path == "/ad/p.htm")
        return HttpResponse::html(200, IdlePlayerPage());
    if (path == "/announce")
        return m_tracker.announce(query, request.peer);
    if (path == "/h.asp")
        return HttpResponse::text(200, NextEpisodeReply(m_catalogue, host, query));
    if (path == "/tj/dl.asp")
        return HttpResponse::text(200, AccountLoginReply(m_accounts, query));
    if (path == "/tj/reg.asp")
        return HttpResponse::text(200, AccountRegisterReply(m_accounts, query));
    if (path == "/tj/tj.asp") {
        m_accounts.recordVisit(DecodeQueryText(QueryValue(query, "id")), DecodeQueryText(QueryValue(query, "u_name")));
        return HttpResponse::text(200, "ok");
    }
    if (path == "/book/index.asp")
        return HttpResponse::html(200, UserHomePage(query, m_accounts.visitCount(DecodeQueryText(QueryValue(query, "user")))));
    if (path == "/book/fabu.asp")
        return HttpResponse::html(200, PublishPage(query));
    // The version is wrapped in four equals signs on each side, e.g. "2.1" gives "====2.1====".
    if (path == "/ad/ban.txt")
        return HttpResponse::text(200, ("====" + m_publishedVersion + "====").toUtf8());
    if (path == "/setup.asp")
        return HttpResponse::html(200, SetupPage(m_publishedVersion));
    if (path == "/js/music.html")
        return HttpResponse::html(200, MusicPage(m_catalogue));
    if (path == "/download/player.htm")
        return HttpResponse::html(200, PlayerDownloadPage());
    if (path == "/download/update.htm")
        return HttpResponse::html(200, UpdateDownloadPage(m_publishedVersion));
    if (path == "/favicon.svg" || path == "/favicon.ico") {
        HttpResponse icon = HttpResponse::text(200, PortalIcon());
        icon.contentType = "image/svg+xml";
        return icon;
    }
    // Both prefixes serve the media folder, and the name is whatever follows the second slash.
    // "/qvod/a.mp4" gives "a.mp4", while a deeper path such as "/media/a/b" leaves a slash that
    // isPlainName refuses.
    if (path.startsWith("/media/") || path.startsWith("/qvod/"))
        return m_media.serve(path.mid(path.indexOf('/', 1) + 1), request.headers.value("range"));
    return ErrorPage(404, QStringLiteral("没有这个页面。"));
}

HttpResponse Portal::admin(const HttpRequest &request)
{
    const QByteArray &query = request.query;
    if (request.path == "/admin/ping")
        return HttpResponse::text(200, "pong");
    if (request.path == "/admin/control") {
        TestControl::Rule rule;
        int defaultDelay = 0;
        // parseMode supplies both the mode and its default delay. A numeric delay given in the
        // query overrides that default.
        if (!TestControl::parseMode(QString::fromLatin1(QueryValue(query, "mode")), rule.mode, defaultDelay))
            return HttpResponse::text(400, "mode must be normal, slow, fail, garbage, empty, drop, endless, crlf, amp or nul\n");
        bool delayGiven = false;
        rule.delayMs = QueryValue(query, "delay").toInt(&delayGiven);
        if (!delayGiven)
            rule.delayMs = defaultDelay;
        const QString path = DecodeQueryText(QueryValue(query, "path"));
        if (path.isEmpty() || rule.delayMs < 0)
            return HttpResponse::text(400, "path is missing or delay is negative\n");
        m_control.set(path, rule);
        return HttpResponse::text(200, m_control.describe());
    }
    // A fresh Catalogue drops released episodes but also the peer addresses, so the addresses are
    // loaded again. The tracker and the accounts are left as they are.
    if (request.path == "/admin/reset") {
        m_control.clear();
        m_catalogue = Catalogue();
        loadPeerAddresses();
        m_publishedVersion = m_startVersion;
        return HttpResponse::text(200, "ok");
    }
    if (request.path == "/admin/version") {
        if (!QueryHas(query, "v"))
            return HttpResponse::text(400, "v is missing\n");
        m_publishedVersion = DecodeQueryText(QueryValue(query, "v"));
        return HttpResponse::text(200, "ok");
    }
    if (request.path == "/admin/release") {
        // A missing or non-numeric id reads as 0.
        const int released = m_catalogue.releaseNext(QueryValue(query, "id").toInt());
        if (released < 0)
            return HttpResponse::text(404, "no airing series with this id\n");
        return HttpResponse::text(200, QByteArray::number(released));
    }
    if (request.path == "/admin/seeding") {
        const QByteArray on = QueryValue(query, "on");
        // Without a seeder the answer is 404. With one, an on value other than "0" or "1" gets
        // 400, and a failed start gets 500.
        if (!m_seeder || (on != "0" && on != "1"))
            return HttpResponse::text(m_seeder ? 400 : 404, m_seeder ? "on must be 0 or 1\n" : "no seeder\n");
        if (on == "0")
            m_seeder->stop();
        else if (!m_seeder->start(m_trackerUrl))
            return HttpResponse::text(500, "the seeder cannot start\n");
        return HttpResponse::text(200, m_seeder->running() ? "seeding" : "stopped");
    }
    if (request.path == "/admin/peers")
        return HttpResponse::text(200, m_tracker.describe());
    if (request.path == "/admin/state")
        return HttpResponse::text(200, m_control.describe());
    return HttpResponse::text(404, "unknown admin request\n");
}
