// The portal's pages in-process: the links they write parse with the client's own
// escape code into the fields the client reads, and every page answers sensibly.
#include "PortalTestKit.h"
#include "site/Catalogue.h"
#include "site/Portal.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace PortalTestKit;

// Drives Portal::handle directly with built requests and no socket, and checks the generated links
// against Catalogue, which serves as the reference for titles, sources, episodes, channels and
// tones.
class TestPortalPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;
    // m_data is declared first, so the temporary folder exists before the portal is built on its
    // path. The "3.1" given here is the version the upgrade page must show.
    Portal m_portal{m_data.path(), QStringLiteral("3.1")};
    Catalogue m_catalogue;

    // Returns the body only when the status matches the expected one; otherwise it logs and
    // returns an empty string, so later contains() checks fail instead of inspecting an error
    // page.
    QString page(const QByteArray &target, int status = 200)
    {
        const HttpResponse response = m_portal.handle(get(target));
        if (response.status != status)
            qWarning() << target << "answered" << response.status;
        return response.status == status ? bodyText(response) : QString();
    }

    QByteArray playQuery(int id, int v, int v1, const QString &marker)
    {
        // Builds the target the way the client does, "/pp.htm?id-v-v1-title-marker", with the
        // title passed through EscapeText. For example, playQuery(101, 1, 3, "0") gives
        // "/pp.htm?101-1-3-<escaped name>-0".
        return QStringLiteral("/pp.htm?%1-%2-%3-%4-%5").arg(id).arg(v).arg(v1).arg(EscapeText(m_catalogue.title(id)->name), marker).toLatin1();
    }

private slots:
    void initTestCase()
    {
        // Test control is switched on with AdminToken, so the /admin/reset at the end of
        // randomQueriesNeverBreakAnAddress answers "ok".
        m_portal.allowTestControl(AdminToken);
        QString error;
        // open() reports its reason through error, and that reason becomes the failure message.
        QVERIFY2(m_portal.open(&error), qPrintable(error));
    }

    void homeLinksOpenEveryTitle_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("home") << QByteArray("/?31");
        // "/?30" is the retry form of the home page; the last check requires the restored-network
        // notice on that form only.
        QTest::newRow("retry") << QByteArray("/?30");
    }
    void homeLinksOpenEveryTitle()
    {
        QFETCH(QByteArray, target);
        const HttpResponse response = m_portal.handle(get(target));
        QCOMPARE(response.status, 200);
        QCOMPARE(response.contentType, QByteArray("text/html; charset=utf-8"));
        const QString html = bodyText(response);

        QSet<int> seen;
        for (const QString &link : linksWith(html, QStringLiteral("ozlavod://"))) {
            QVERIFY2(link.startsWith(QStringLiteral("ozlavod://")), qPrintable(link));
            const PrivateLinks::TitleLink parsed = PrivateLinks::ParseTitleLink(link);
            const int id = int(parsed.id);
            const Title *title = m_catalogue.title(id);
            QVERIFY2(title, qPrintable(link));
            // The client reads the title as the fourth "-" field: a title with "-" arrives cut there.
            QCOMPARE(UnescapeText(parsed.title), title->name.section(u'-', 0, 0));
            // Joining every "-" field from the fourth one on rebuilds the whole name, proving the
            // portal writes the full title even though the client keeps only its first piece. For
            // example, a payload "102-a-b-X-Y" gives fields.mid(3) = ["X", "Y"], which rejoins as
            // "X-Y".
            const QStringList fields = PrivateLinks::Payload(link, QStringLiteral("ozlavod://")).split(u'-');
            QCOMPARE(UnescapeText(fields.mid(3).join(u'-')), title->name);
            seen.insert(id);
        }
        // Duplicate links collapse in the set, so this requires at least one link for each
        // catalogue title.
        QCOMPARE(seen.size(), m_catalogue.titles().size());
        QCOMPARE(html.contains(QStringLiteral("网络已恢复")), target == "/?30");
    }

    void homeLinksToLiveTvAndTheUsersPage()
    {
        const QString html = page("/?31");
        const QStringList tv = linksWith(html, QStringLiteral("ozlatv.htm"));
        QCOMPARE(tv.size(), m_catalogue.channels().size());
        QVERIFY(tv.first().startsWith(QStringLiteral("http://127.0.0.1:8431/ozlatv.htm?ch=")));
        const QStringList user = linksWith(html, QStringLiteral("book/index.asp?key="));
        // Exactly one link leads to the user page.
        QCOMPARE(user.size(), 1);
        QVERIFY(!user.first().contains(QStringLiteral("user"))); // the client adds the identity
        QVERIFY(html.contains(QStringLiteral("<svg")));         // posters are drawn by the portal
    }

    void playPageListsEpisodesAsPlayLinks_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("links");
        QTest::newRow("two sources") << 101 << 12;
        QTest::newRow("hyphen in title") << 102 << 4;
        QTest::newRow("airing: only what is out") << 103 << 3;
        QTest::newRow("escaped characters, web source") << 104 << 3;
        QTest::newRow("film") << 201 << 1;
        QTest::newRow("vp9 film") << 202 << 1;
    }
    void playPageListsEpisodesAsPlayLinks()
    {
        QFETCH(int, id);
        QFETCH(int, links);
        const Title *title = m_catalogue.title(id);
        // Marker "11" asks for the plain list, as the "list" row of playPageMarkers_data also
        // shows.
        const QString html = page(playQuery(id, 1, 1, QStringLiteral("11")));
        const QStringList found = linksWith(html, QStringLiteral("razeri://"));
        QCOMPARE(found.size(), links);
        for (const QString &link : found) {
            // Seven fields, read below as: kind, media address, title, episode name, id, source
            // number v and episode number v1.
            QCOMPARE(razeriFieldCount(link), 7);
            const QStringList f = razeriFields(link);
            const int v = f[5].toInt(), v1 = f[6].toInt();
            // v and v1 are 1-based, and v1 is bounded by availableEpisodes(), so an airing title
            // gets no link for an episode that is not out yet.
            QVERIFY(v >= 1 && v <= title->sources.size());
            const Source &source = title->sources.at(v - 1);
            QVERIFY(v1 >= 1 && v1 <= title->availableEpisodes());
            QCOMPARE(f[0], source.kind);
            // Sources of kind qvod are served under /qvod/, and every other kind is served under
            // /media/.
            const QString folder = source.kind == QStringLiteral("qvod") ? QStringLiteral("qvod") : QStringLiteral("media");
            QCOMPARE(UnescapeText(f[1]), QStringLiteral("http://127.0.0.1:8431/%1/").arg(folder) + source.episodes.at(v1 - 1).clip);
            QCOMPARE(UnescapeText(f[2]), title->name);
            QCOMPARE(UnescapeText(f[3]), source.episodes.at(v1 - 1).name);
            QCOMPARE(f[4], QString::number(id));
            // Escaped fields never carry the separator.
            QVERIFY(!f[1].contains(u'&') && !f[2].contains(u'&'));
        }
        // The list mode carries neither a highlighted link nor a link that follows itself.
        QVERIFY(!html.contains(QStringLiteral("class=\"playing\"")));
        QVERIFY(!html.contains(QStringLiteral("id=\"follow\"")));
    }

    void playPageMarkers_data()
    {
        QTest::addColumn<QByteArray>("target");
        // The expected values in the rows below show the marker rules: "0" highlights the
        // requested v-v1, markers such as "13" and "25" follow the source and episode given in
        // those rows, and "11" or an unknown marker only lists.
        QTest::addColumn<QString>("highlighted"); // "v-v1" of the highlighted link, or empty
        QTest::addColumn<QString>("followed");    // "kind v-v1" of the link followed by itself, or empty
        QTest::addColumn<QString>("notice");
        QTest::newRow("playing") << playQuery(101, 1, 3, QStringLiteral("0")) << "1-3" << "" << "正在播放";
        QTest::newRow("playing, web source") << playQuery(101, 2, 5, QStringLiteral("0")) << "2-5" << "" << "正在播放";
        QTest::newRow("list") << playQuery(101, 1, 1, QStringLiteral("11")) << "" << "" << "";
        QTest::newRow("continue") << playQuery(101, 1, 2, QStringLiteral("13")) << "" << "qvod 1-3" << "即将为你播放";
        QTest::newRow("continue, web source") << playQuery(101, 2, 4, QStringLiteral("25")) << "" << "html5 2-5" << "即将为你播放";
        QTest::newRow("continue across ten") << playQuery(102, 1, 3, QStringLiteral("14")) << "" << "qvod 1-4" << "即将为你播放";
        // Title 101 ends at episode 6, so following past it shows a notice and no follow link.
        QTest::newRow("continue past the end") << playQuery(101, 1, 6, QStringLiteral("17")) << "" << "" << "最后一集";
        QTest::newRow("continue, not out yet") << playQuery(103, 1, 3, QStringLiteral("14")) << "" << "" << "尚未更新";
        QTest::newRow("unknown marker lists") << playQuery(101, 1, 2, QStringLiteral("99")) << "" << "" << "";
        QTest::newRow("title cut at hyphen")
            << QByteArray("/pp.htm?102-1-1-" + EscapeText(QStringLiteral("江湖")).toLatin1() + "-11") << "" << "" << "";
        // A raw "-" inside the escaped title adds fields to the query, and the page must still
        // find marker "0" after them and highlight 1-2.
        QTest::newRow("whole title with hyphen")
            << QByteArray("/pp.htm?102-1-2-" + EscapeText(QStringLiteral("江湖-少年行")).toLatin1() + "-0") << "1-2" << "" << "正在播放";
    }
    void playPageMarkers()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, highlighted);
        QFETCH(QString, followed);
        QFETCH(QString, notice);
        const QString html = page(target);
        QVERIFY(!html.isEmpty());

        // Static, so the pattern is compiled once for all rows.
        static const QRegularExpression playing(QStringLiteral("<a class=\"playing\" href=\"([^\"]*)\""));
        const QRegularExpressionMatch hit = playing.match(html);
        QCOMPARE(hit.hasMatch(), !highlighted.isEmpty());
        if (hit.hasMatch()) {
            // The captured value is wrapped back into an href attribute, so hrefs() reads it
            // exactly as it reads the links of a page.
            const QStringList f = razeriFields(hrefs(QStringLiteral("href=\"%1\"").arg(hit.captured(1))).first());
            QCOMPARE(f[5] + u'-' + f[6], highlighted);
            // At most one link may be highlighted.
            QCOMPARE(html.count(QStringLiteral("class=\"playing\"")), 1);
        }

        static const QRegularExpression follow(QStringLiteral("<a id=\"follow\" href=\"([^\"]*)\""));
        const QRegularExpressionMatch next = follow.match(html);
        QCOMPARE(next.hasMatch(), !followed.isEmpty());
        if (next.hasMatch()) {
            const QStringList f = razeriFields(hrefs(QStringLiteral("href=\"%1\"").arg(next.captured(1))).first());
            QCOMPARE(f[0] + u' ' + f[5] + u'-' + f[6], followed);
            // The follow link only helps if the page's own script looks it up and clicks it.
            QVERIFY(html.contains(QStringLiteral("getElementById('follow')")));
            QVERIFY(html.contains(QStringLiteral(".click()")));
        }
        if (!notice.isEmpty())
            QVERIFY2(html.contains(notice), qPrintable(notice));
    }

    void playPageRejectsBadQueries_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        // A broken query shape answers 400 and an unknown id answers 404. The last three rows
        // answer 200 because the title id is valid, even when the title text, source or episode is
        // not.
        QTest::newRow("empty") << QByteArray("/pp.htm") << 400;
        QTest::newRow("too few fields") << QByteArray("/pp.htm?101-1") << 400;
        QTest::newRow("id not a number") << QByteArray("/pp.htm?x-1-1-t-11") << 400;
        QTest::newRow("bad escapes") << QByteArray("/pp.htm?%u12-%zz-%-x-11") << 400;
        QTest::newRow("unknown title") << QByteArray("/pp.htm?999-1-1-t-11") << 404;
        QTest::newRow("huge query") << QByteArray("/pp.htm?" + QByteArray(7000, '-')) << 400;
        QTest::newRow("bad escapes in title") << QByteArray("/pp.htm?101-1-1-%uZZ%-11") << 200;
        QTest::newRow("no such source") << QByteArray("/pp.htm?101-9-1-t-0") << 200;
        QTest::newRow("no such episode") << QByteArray("/pp.htm?101-1-99-t-0") << 200;
    }
    void playPageRejectsBadQueries()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        const HttpResponse response = m_portal.handle(get(target));
        QCOMPARE(response.status, status);
        // Every answer, including errors, is a complete HTML page.
        QVERIFY(bodyText(response).contains(QStringLiteral("</html>")));
    }

    void webPlayerPageShowsTheEpisode_data()
    {
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("episode");
        QTest::addColumn<QString>("title");
        // This title holds a literal "|", so only the unencoded query is sent for it.
        QTest::newRow("catalogue episode") << "http://127.0.0.1:8431/media/t104e02.mp4" << "第02集" << "咖啡馆 & 甜点 100%|第二季";
        QTest::newRow("plain texts") << "http://localhost:8431/media/t202.webm" << "正片" << "深海之歌";
        // Markup and quotes in all three texts check that each one is HTML-escaped on the page.
        QTest::newRow("markup in the texts") << "http://127.0.0.1:8431/media/x.mp4?a=1&b=\"2\"" << "<b>第1集</b>" << "<script>alert(1)</script>";
    }
    void webPlayerPageShowsTheEpisode()
    {
        QFETCH(QString, media);
        QFETCH(QString, episode);
        QFETCH(QString, title);
        // Built as the client builds it: the episode name before the title, all three escaped.
        const QByteArray query = QStringList({QStringLiteral("html5"), EscapeText(media), EscapeText(episode), EscapeText(title)})
                                     .join(u'|').toLatin1();
        QList<QByteArray> forms = {query};
        if (!(media + episode + title).contains(u'|'))
            forms.append(QByteArray(query).replace("|", "%7C")); // separators percent-encoded by a browser
        for (const QByteArray &sent : forms) {
            const QString html = page("/ozla.htm?" + sent);
            // The media address appears HTML-escaped inside the src attribute, so the "&" and
            // quotes of the third row become entities.
            QVERIFY(html.contains(QStringLiteral("<video src=\"%1\"").arg(media.toHtmlEscaped())));
            QVERIFY(html.contains(title.toHtmlEscaped()));
            QVERIFY(html.contains(episode.toHtmlEscaped()));
            // A raw script tag from the title must not survive into the page.
            QVERIFY(!html.contains(QStringLiteral("<script>alert")));
        }
    }

    void webPlayerPageRefusesBadQueries_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("empty") << QByteArray();
        // Refused queries cover: a wrong field count, javascript: and file: addresses, escapes
        // that cannot be decoded, and a query re-encoded by QUrl.
        QTest::newRow("three fields") << QByteArray("html5|http%3A//127.0.0.1/a.mp4|x");
        QTest::newRow("five fields") << QByteArray("a|b|c|d|e");
        QTest::newRow("script address") << QByteArray("html5|javascript%3Aalert%281%29|x|y");
        QTest::newRow("file address") << QByteArray("html5|file%3A///etc/passwd|x|y");
        QTest::newRow("bad escapes") << QByteArray("%|%u|%uZZZZ|%");
        QTest::newRow("re-encoded by QUrl")
            << targetThroughQUrl(QStringLiteral("/ozla.htm?html5|http%3A//127.0.0.1/a.mp4|%u7B2C1|%u5927")).mid(10);
    }
    void webPlayerPageRefusesBadQueries()
    {
        QFETCH(QByteArray, query);
        const HttpResponse response = m_portal.handle(get("/ozla.htm?" + query));
        QCOMPARE(response.status, 400);
        // A refused answer must not include a video element either.
        QVERIFY(!response.body.contains("<video"));
    }

    void liveTv_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("clip");
        QTest::newRow("first channel") << QByteArray("/ozlatv.htm?ch=1") << 200 << "tv1.mp4";
        QTest::newRow("second channel") << QByteArray("/ozlatv.htm?ch=2") << 200 << "tv2.mp4";
        // A missing ch falls back to the first channel, while an unknown or non-numeric ch answers
        // 404.
        QTest::newRow("default channel") << QByteArray("/ozlatv.htm") << 200 << "tv1.mp4";
        QTest::newRow("no such channel") << QByteArray("/ozlatv.htm?ch=9") << 404 << "";
        QTest::newRow("not a number") << QByteArray("/ozlatv.htm?ch=%u") << 404 << "";
    }
    void liveTv()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QString, clip);
        const HttpResponse response = m_portal.handle(get(target));
        QCOMPARE(response.status, status);
        if (status == 200) {
            const QString html = bodyText(response);
            // Each channel page plays its channel's clip as a looping, autoplaying video.
            QVERIFY(html.contains(QStringLiteral("/media/") + clip + QStringLiteral("\" controls autoplay loop")));
        }
    }

    void channelListLinksToLiveTv()
    {
        const QStringList links = linksWith(page("/list/tvlist.html"), QStringLiteral("ozlatv.htm"));
        // Both channels, in catalogue order, with the same fixed address form as the home page.
        QCOMPARE(links, QStringList({QStringLiteral("http://127.0.0.1:8431/ozlatv.htm?ch=1"),
                                     QStringLiteral("http://127.0.0.1:8431/ozlatv.htm?ch=2")}));
    }

    void userPagesShowTheIdentity_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("home, logged in, browser encoding")
            << QByteArray("/book/index.asp?key=home&user=PC-42&u_name=%E5%BC%A0%E4%B8%89") << "PC-42" << "张三";
        QTest::newRow("home, escape form re-encoded by QUrl: no name")
            << targetThroughQUrl(QStringLiteral("/book/index.asp?key=x&user=PC-42&u_name=%u5F20%u4E09")) << "PC-42" << "%u5F20%u4E09";
        QTest::newRow("home, chinese through QUrl")
            << targetThroughQUrl(QStringLiteral("/book/index.asp?key=x&user=PC-42&u_name=张三")) << "PC-42" << "张三";
        QTest::newRow("home, escape form") << QByteArray("/book/index.asp?user=PC-42&u_name=%u5F20%u4E09") << "PC-42" << "张三";
        QTest::newRow("home, nobody logged in") << QByteArray("/book/index.asp?key=abc&user=PC-42") << "PC-42" << "（未登录）";
        QTest::newRow("home, no identity") << QByteArray("/book/index.asp?key=abc") << "（未知）" << "（未登录）";
        QTest::newRow("publishing page") << QByteArray("/book/fabu.asp?user=PC-42&u_name=lisi") << "PC-42" << "lisi";
        QTest::newRow("markup in the name") << QByteArray("/book/fabu.asp?user=1&u_name=%3Cb%3E") << "1" << "&lt;b&gt;";
        QTest::newRow("bad escapes") << QByteArray("/book/index.asp?user=%zz%&u_name=%u12") << "%zz%" << "%u12";
    }
    void userPagesShowTheIdentity()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, id);
        QFETCH(QString, name);
        const QString html = page(target);
        // On failure the message shows the last 600 characters of the page, where the identity
        // fields are expected.
        QVERIFY2(html.contains(QStringLiteral("id=\"installation\">%1<").arg(id)), qPrintable(html.right(600)));
        QVERIFY(html.contains(QStringLiteral("id=\"user-name\">%1<").arg(name)));
    }

    void plainPages_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("player idle page") << QByteArray("/ad/p.htm") << "准备就绪";
        QTest::newRow("music") << QByteArray("/js/music.html") << "/media/tone-a.ogg";
        // The upgrade page shows the "3.1" the portal was built with.
        QTest::newRow("upgrade") << QByteArray("/setup.asp") << "3.1";
        QTest::newRow("player download") << QByteArray("/download/player.htm") << "播放器下载";
        QTest::newRow("update download") << QByteArray("/download/update.htm") << "升级程序下载";
    }
    void plainPages()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, expected);
        const HttpResponse response = m_portal.handle(get(target));
        QCOMPARE(response.status, 200);
        QCOMPARE(response.contentType, QByteArray("text/html; charset=utf-8"));
        QVERIFY(bodyText(response).contains(expected));
    }

    void musicPageHasEveryTone()
    {
        const QString html = page("/js/music.html");
        QVERIFY(html.contains(QStringLiteral("<audio")));
        // Each catalogue tone appears as a data-src under /media/ on the music page.
        for (const Tone &tone : m_catalogue.tones())
            QVERIFY(html.contains(QStringLiteral("data-src=\"/media/") + tone.clip));
    }

    void randomQueriesNeverBreakAnAddress()
    {
        // Queries made of the characters the portal's forms give meaning to, at every address.
        const QList<QByteArray> paths = {"/", "/pp.htm", "/ozla.htm", "/ozlatv.htm", "/h.asp", "/tj/dl.asp", "/tj/reg.asp",
                                         "/tj/tj.asp", "/book/index.asp", "/book/fabu.asp", "/media/x", "/admin/control",
                                         "/admin/release", "/admin/version"};
        // The alphabet holds the separators and escape letters the portal parses, so random
        // queries reach its parsing paths instead of only plain text.
        const QByteArray alphabet = "0123456789-|&=%uU?acdimvlstz25CF.:/";
        // A fixed seed makes a failing query repeat on every run, and the query is printed with
        // the failure.
        QRandomGenerator random(20261212);
        // round % paths.size() cycles through the 14 paths, so each gets 214 or 215 of the 3000
        // rounds; lengths run from 0 to 39 characters.
        for (int round = 0; round < 3000; ++round) {
            QByteArray query;
            const int length = random.bounded(40);
            for (int i = 0; i < length; ++i)
                query += alphabet.at(random.bounded(alphabet.size()));
            const HttpResponse response = m_portal.handle(get(paths.at(round % paths.size()) + '?' + query));
            // A 500 is allowed as long as the answer is one of these known statuses.
            QVERIFY2(QList<int>({200, 206, 400, 404, 416, 500}).contains(response.status), query.constData());
        }
        // Random queries to /admin/control can leave failure modes set, so a reset clears them and
        // must itself answer "ok".
        QCOMPARE(m_portal.handle(get("/admin/reset")).body, QByteArray("ok"));
    }

    void unknownAddressesAreNotFound_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("page") << QByteArray("/nothing.htm");
        // Paths are matched case-sensitively, the bare media folder is not a file, and a prefix
        // lookalike of /admin/ is not the control path.
        QTest::newRow("case differs") << QByteArray("/H.ASP?id=101&v=0&v1=1");
        QTest::newRow("media folder itself") << QByteArray("/media/");
        QTest::newRow("admin lookalike") << QByteArray("/adminx/reset");
    }
    void unknownAddressesAreNotFound()
    {
        QFETCH(QByteArray, target);
        QCOMPARE(m_portal.handle(get(target)).status, 404);
    }
};

QTEST_GUILESS_MAIN(TestPortalPages)
#include "test_portal_pages.moc"
