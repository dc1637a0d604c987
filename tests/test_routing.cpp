// What the web views do with the portal's private links and the history pages' links,
// the housekeeping hooks of the views, and command lines given to the client.
#include "MainWindowFixture.h"
#include "app/CommandHandoff.h"
#include "app/CommandMedia.h"
#include "core/text/FileNameText.h"
#include "app/Startup.h"
#include "core/addresses/ServiceAddresses.h"
#include "platform/PlayerControl.h"
#include "playback/MediaStart.h"
#include "playback/NextEpisode.h"
#include "playback/StatusMonitor.h"
#include "playback/TransportBar.h"
#include "core/text/EscapeText.h"
#include "shell/ShellLayout.h"
#include "shell/TitleBar.h"
#include "web/LinkRouter.h"
#include "web/PrivateLinks.h"
#include "web/WebHousekeeping.h"

#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <cstdio>
#include <unistd.h>
#include <QTimer>

namespace {

// A razeri link of seven "&&&"-separated fields: kind, escaped media address, escaped title,
// escaped episode name, id and two episode numbers. The trailing slash is dropped when the link is
// parsed.
const QString EpisodeLink = "razeri://qvod&&&http%3A//127.0.0.1%3A8431/qvod/a%201.mp4&&&%u5927%u8BDD&&&%u7B2C1%u96C6&&&12&&&1&&&5/";

// Shorthand for the fixture's numbered fake web views. The test names treat 1 as the portal, 2 as
// the view that plays web sources and 5 as the side panel, while 3 and 4 show the history lists.
FakeWebView *view(MainWindowFixture &f, int n)
{
    return f.view(n);
}

} // namespace

// Every test builds its own MainWindowFixture and drives it through fake web views, a fake player
// and fake dialogs. It then reads the state, the player's record and the files in a temporary
// home: date.dat holds the network history and date_f.dat the local list, one CRLF-ended line per
// entry.
class TestRouting : public QObject
{
    Q_OBJECT
private slots:
    void linkFields_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("all seven, trailing slash") << EpisodeLink
            << QStringList{"qvod", "http%3A//127.0.0.1%3A8431/qvod/a%201.mp4", "%u5927%u8BDD", "%u7B2C1%u96C6", "12", "1", "5"};
        QTest::newRow("missing fields read empty") << "razeri://web&&&u"
            << QStringList{"web", "u", "", "", "", "", ""};
        QTest::newRow("inside another address") << "http://x/?go=razeri://qvod&&&m&&&t&&&e&&&1&&&2&&&3"
            << QStringList{"http://x/?go=qvod", "m", "t", "e", "1", "2", "3"};
    }
    void linkFields()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, fields);
        const auto link = PrivateLinks::ParseEpisodeLink(url);
        QCOMPARE((QStringList{link.kind, link.media, link.title, link.episode, link.id, link.v, link.v1}), fields);
    }

    // The scheme must open the address, or there is no value, written as -1 here. After the scheme
    // every slash is removed before the number is read, so "1/2/" gives 12. Text that is not a
    // number gives 0 rather than no value.
    void historyLineNumbers_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<int>("line");   // -1: not a history link
        QTest::newRow("open") << "open://3" << "open://" << 3;
        QTest::newRow("open, trailing slash") << "open://3/" << "open://" << 3;
        QTest::newRow("delete, every slash removed") << "delk://12/" << "delk://" << 12;
        QTest::newRow("delete, slashes inside") << "delk://1/2/" << "delk://" << 12;
        QTest::newRow("only at the start") << "x open://3" << "open://" << -1;
        QTest::newRow("not a number") << "open://abc" << "open://" << 0;
    }
    void historyLineNumbers()
    {
        QFETCH(QString, url);
        QFETCH(QString, scheme);
        QFETCH(int, line);
        QCOMPARE(PrivateLinks::HistoryLine(url, scheme).value_or(-1), line);
    }

    // An ozlavod link holds an id, two ignored parts and a title. The page query always sets the
    // middle parts to 1 and ends in -11. The title is cut at its own dash, and an id that is not a
    // number becomes 0.
    void titleLinkOpensThePlayPage_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("query");
        QTest::newRow("portal view") << 1 << "ozlavod://123-x-y-%u5927/" << "123-1-1-%u5927-11";
        QTest::newRow("side panel forwards it") << 5 << "ozlavod://123-0-0-%u5927" << "123-1-1-%u5927-11";
        QTest::newRow("title cut at its dash") << 1 << "ozlavod://7-0-0-a-b" << "7-1-1-a-11";
        QTest::newRow("id not a number") << 1 << "ozlavod://x-0-0-t" << "0-1-1-t-11";
    }
    // A title link only opens the play page in the side panel. The playback tab comes forward, but
    // the player gets no call and date.dat keeps just its empty line.
    void titleLinkOpensThePlayPage()
    {
        QFETCH(int, from);
        QFETCH(QString, url);
        QFETCH(QString, query);
        MainWindowFixture f;
        QVERIFY(view(f, from)->clickLink(url));
        QCOMPARE(view(f, 5)->loads.last(), ServiceBaseUrl() + "pp.htm?" + query);
        QCOMPARE(f.state().PlaybackTab, 1);
        QVERIFY(f.player->calls.isEmpty());
        QCOMPARE(f.home.read("date.dat"), QByteArray("\r\n"));
    }

    // Traced from EpisodeLink: the media field is unescaped ("%3A" to ":", "%20" to a space) and
    // played, and the caption joins title and episode with a dash. Timer1 starts, and the side
    // panel gets "pp.htm?" with the four key parts and "-0". The history gains
    // id|title|episode|escaped media|1|5|0 above the old empty line, and NextEpisodeLink is reset
    // to "0".
    void episodeLinkPlaysAndRecords()
    {
        MainWindowFixture f;
        QVERIFY(view(f, 1)->clickLink(EpisodeLink));
        QCOMPARE(f.player->media, QString("http://127.0.0.1:8431/qvod/a 1.mp4"));
        QVERIFY(f.player->calls.contains("play"));
        QCOMPARE(f.w().bo_name->text(), QString::fromUtf8("大话-第1集"));
        QVERIFY(f.w().Timer1->isActive());
        QCOMPARE(view(f, 5)->loads.last(), ServiceBaseUrl() + "pp.htm?12-1-5-%u5927%u8BDD-0");
        QCOMPARE(f.home.read("date.dat"),
                 QByteArray("12|%u5927%u8BDD|%u7B2C1%u96C6|http%3A//127.0.0.1%3A8431/qvod/a%201.mp4|1|5|0\r\n\r\n"));
        const MainState &s = f.state();
        QCOMPARE(s.SourceKind, 1);
        QCOMPARE(s.EpisodeKey, QString("12-1-5-%u5927%u8BDD"));
        QCOMPARE(s.ItemKey, QString("12"));
        QCOMPARE(s.NextEpisodeLink, QString("0"));
        QCOMPARE(s.WebPlayMode, 0);
        QCOMPARE(s.PlaybackTab, 1);
        QVERIFY(f.w().qvod->isVisible());
    }

    // The title field is empty ("&&&&&&"), so the media still plays, but the side panel is not
    // reloaded and no history line is written.
    void episodeLinkWithoutTitleIsNotRecorded()
    {
        MainWindowFixture f;
        const int sideLoads = view(f, 5)->loads.size();
        QVERIFY(view(f, 5)->clickLink("razeri://qvod&&&http%3A//h/a.mp4&&&&&&e&&&12&&&1&&&5"));
        QCOMPARE(f.player->media, QString("http://h/a.mp4"));
        QCOMPARE(view(f, 5)->loads.size(), sideLoads);
        QCOMPARE(f.home.read("date.dat"), QByteArray("\r\n"));
    }

    // A "web" kind is not played. View 2 loads ozla.htm with the text before the marker plus kind,
    // media, episode and title joined by "|", episode before title. Both keys drop to "0", and the
    // history line is still written.
    void webEpisodePlaysInTheWebPlayView()
    {
        MainWindowFixture f;
        QVERIFY(view(f, 1)->clickLink("http://x/?a=razeri://web&&&http%3A//h/m.mp4&&&T&&&E&&&9&&&2&&&3"));
        QCOMPARE(view(f, 2)->loads.last(), ServiceBaseUrl() + "ozla.htm?http://x/?a=web|http%3A//h/m.mp4|E|T");
        QCOMPARE(f.state().WebPlayMode, 1);
        QCOMPARE(f.state().EpisodeKey, QString("0"));
        QCOMPARE(f.state().ItemKey, QString("0"));
        QVERIFY(f.w().Pic2->isVisible());
        QVERIFY(f.player->media.isEmpty());
        QVERIFY(f.home.read("date.dat").startsWith("9|T|E|http%3A//h/m.mp4|2|3|0\r\n"));
    }

    // The live-TV page is passed unchanged to view 2, the side panel is pointed at the TV list,
    // and web play mode is set as for a web source.
    void liveTelevision()
    {
        MainWindowFixture f;
        const QString tv = ServiceBaseUrl() + "ozlatv.htm";
        QVERIFY(view(f, 1)->clickLink(tv));
        QCOMPARE(view(f, 2)->loads.last(), tv);
        QCOMPARE(view(f, 5)->loads.last(), ServiceBaseUrl() + "list/tvlist.html");
        QCOMPARE(f.state().WebPlayMode, 1);
        QCOMPARE(f.state().SourceKind, 1);
        QVERIFY(f.w().Pic2->isVisible());
    }

    // The fixture's config gives [User] Name, which is appended as &user= to a book page that
    // lacks it; once the first login field has text, &u_name= follows too. An address that already
    // carries &user= is not taken over and loads exactly as given, so the rewritten address does
    // not get rewritten again.
    void accountPagesGetTheIdentity()
    {
        MainWindowFixture f("[User]\r\nName=2026121214305123\r\n[S_q]\r\nts=1\r\n");
        const QString page = ServiceBaseUrl() + "book/index.asp?key=abc";
        QVERIFY(view(f, 1)->clickLink(page));
        QCOMPARE(view(f, 1)->loads.last(), page + "&user=2026121214305123");
        f.w().denglu[0]->setText("bob");
        QVERIFY(view(f, 1)->clickLink(page));
        QCOMPARE(view(f, 1)->loads.last(), page + "&user=2026121214305123&u_name=bob");
        QVERIFY(!view(f, 1)->clickLink(page + "&user=me"));
        QCOMPARE(view(f, 1)->loads.last(), page + "&user=me");
    }

    // A false return leaves the view to load the address itself, which each of the five views does
    // here with an ordinary page.
    void otherAddressesGoThrough()
    {
        MainWindowFixture f;
        for (int n = 1; n <= 5; ++n) {
            QVERIFY(!view(f, n)->clickLink("http://127.0.0.1:8431/page.htm"));
            QCOMPARE(view(f, n)->loads.last(), QString("http://127.0.0.1:8431/page.htm"));
        }
    }

    void deleteLinksRemoveFromTheListInView()
    {
        MainWindowFixture f;
        f.home.write("date.dat", "1|a|e|u|0|1|0\r\n2|b|e|u|0|1|0\r\n");
        f.home.write("date_f.dat", "x|/x|0\r\ny|/y|0\r\n");
        view(f, 5);                           // the side panel was in view once
        view(f, 4)->clickLink("delk://2/");   // the local page hands it to Web3
        QCOMPARE(f.home.read("date.dat"), QByteArray("1|a|e|u|0|1|0\r\n"));
        QVERIFY(view(f, 5)->calls.contains("refresh"));
        QVERIFY(view(f, 4)->calls.contains("refresh"));
        f.window->titleBar().npc_Click(12);   // the local list comes into view
        view(f, 3)->clickLink("delk://1");
        QCOMPARE(f.home.read("date_f.dat"), QByteArray("y|/y|0\r\n"));
        view(f, 3)->clickLink("delk://99");   // beyond the end: nothing happens
        QCOMPARE(f.home.read("date_f.dat"), QByteArray("y|/y|0\r\n"));
    }

    void openingALocalEntryResumesIt()
    {
        MainWindowFixture f;
        const QString clip = f.home.file("clip one.mp4");
        f.home.write("clip one.mp4", "x");
        f.home.write("date_f.dat", ("\r\nclip%20one.mp4|" + clip + "|95\r\n").toUtf8());
        f.window->titleBar().npc_Click(12);
        view(f, 4)->clickLink("open://2/");
        QCOMPARE(f.player->media, clip);
        QCOMPARE(f.w().bo_name->text(), QString("clip one.mp4"));
        QCOMPARE(f.state().ResumePosition, 95);
        QCOMPARE(f.state().ResumeApplied, 0);
        QCOMPARE(f.state().ItemKey, clip);
        QCOMPARE(f.state().SourceKind, 2);
        QCOMPARE(view(f, 5)->loads.last(), f.home.file("c.htm"));
        QCOMPARE(f.state().PlaybackTab, 1);
    }

    // A local entry whose file is gone is reported in a dialog and removed from date_f.dat.
    // Nothing plays, and the playback tab stays on 0.
    void openingAMissingLocalFileSaysSoAndForgetsIt()
    {
        MainWindowFixture f;
        f.home.write("date_f.dat", "gone.mp4|/nowhere/gone.mp4|10\r\n");
        f.window->titleBar().npc_Click(12);
        view(f, 3)->clickLink("open://1");
        QCOMPARE(f.fake.dialogs.shown, QStringList{"|/nowhere/gone.mp4不存在"});
        QCOMPARE(f.home.read("date_f.dat"), QByteArray("\r\n"));
        QVERIFY(f.player->media.isEmpty());
        QCOMPARE(f.state().PlaybackTab, 0);
    }

    // Whether the network entry's media contains "qvod" decides the branch. If it does, the entry
    // plays from its saved 300 seconds with a side page ending in -0. Otherwise it counts as a web
    // source, with a page ending in -16, web play mode 1 and ItemKey "0".
    void openingANetworkEntry_data()
    {
        QTest::addColumn<QString>("media");
        QTest::addColumn<bool>("played");
        QTest::addColumn<QString>("sidePage");
        QTest::newRow("player media") << "http%3A//h/qvod/a.mp4" << true << "pp.htm?12-1-5-%u5927-0";
        QTest::newRow("web source") << "http%3A//h/media/a.mp4" << false << "pp.htm?12-1-5-%u5927-16";
    }
    void openingANetworkEntry()
    {
        QFETCH(QString, media);
        QFETCH(bool, played);
        QFETCH(QString, sidePage);
        MainWindowFixture f;
        f.home.write("date.dat", ("12|%u5927|%u7B2C5%u96C6|" + media + "|1|5|300\r\n").toUtf8());
        view(f, 5)->clickLink("open://1/");
        QCOMPARE(view(f, 5)->loads.last(), ServiceBaseUrl() + sidePage);
        QCOMPARE(f.state().SourceKind, 1);
        QCOMPARE(f.state().PlaybackTab, 1);
        if (played) {
            QCOMPARE(f.player->media, "http://h/qvod/a.mp4");
            QCOMPARE(f.state().ResumePosition, 300);
            QCOMPARE(f.state().EpisodeKey, QString("12-1-5-%u5927"));
            QCOMPARE(f.state().ItemKey, QString("12"));
            QCOMPARE(f.state().WebPlayMode, 0);
            QCOMPARE(f.w().bo_name->text(), QString::fromUtf8("大-第5集"));
        } else {
            QVERIFY(f.player->media.isEmpty());
            QCOMPARE(f.state().WebPlayMode, 1);
            QCOMPARE(f.state().ItemKey, QString("0"));
        }
    }

    // The forms a media address from the portal may take: from an episode link of a page, the
    // next-episode service, or a network history line, only http, https and "qvod://" play.
    void portalMediaForms_data()
    {
        // The rows "absolute path naming qvod" and "file address" contain "qvod" yet are refused,
        // so containing that word is not enough. The last row shows that "http" with no host is
        // refused too.
        QTest::addColumn<QString>("media");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("http") << "http://127.0.0.1:8431/qvod/a 1.mp4" << true;
        QTest::newRow("https in capitals") << "HTTPS://portal.example/media/b.mp4" << true;
        QTest::newRow("qvod") << "qvod://1234|0123456789abcdef0123456789abcdef01234567|qvod.mp4|" << true;
        QTest::newRow("absolute path") << "/etc/passwd" << false;
        QTest::newRow("absolute path naming qvod") << "/home/user/qvod/a.mp4" << false;
        QTest::newRow("file address") << "file:///tmp/qvod.mp4" << false;
        QTest::newRow("relative path") << "../../qvod/a.mp4" << false;
        QTest::newRow("home path") << "~/qvod.mp4" << false;
        QTest::newRow("player protocol") << "av://lavfi:sine" << false;
        QTest::newRow("http without a host") << "http:/tmp/qvod.mp4" << false;
    }
    // The same address is tried on three roads: a clicked episode link, a next-episode reply and
    // an opened history line. A refusal writes no history but still sets the caption, with the
    // reason in zhun. The reply fails with media "0". The history road also needs "qvod" in the
    // address, since other network entries go to the web view instead of the player.
    void portalMediaForms()
    {
        QFETCH(QString, media);
        QFETCH(bool, accepted);
        {
            MainWindowFixture f;
            QVERIFY(view(f, 5)->clickLink("razeri://qvod&&&" + EscapeText(media) + "&&&%u5927&&&e1&&&12&&&1&&&5"));
            QCOMPARE(f.player->media, accepted ? media : QString());
            QCOMPARE(f.home.read("date.dat").startsWith("12|"), accepted);
            // A refused one says why under its own title.
            QCOMPARE(f.w().bo_name->text(), QString::fromUtf8("大-e1"));
            if (!accepted)
                QCOMPARE(f.w().zhun->text(), QString::fromUtf8("无法播放：网页给出的不是可以播放的网络地址"));
        }
        const auto next = NextEpisode::FromReply(QString::fromUtf8("第03集$") + media, "12-1-5-%u5927");
        QCOMPARE(next.failed, !accepted);
        QCOMPARE(next.mediaUrl, accepted ? media : QString("0"));
        {
            MainWindowFixture f;
            f.home.write("date.dat", ("12|%u5927|e1|" + EscapeText(media) + "|1|5|30\r\n").toUtf8());
            view(f, 5)->clickLink("open://1/");
            QCOMPARE(f.player->media, accepted && media.contains("qvod") ? media : QString());
        }
    }

    // The next episode's name reaches the link and the history escaped, as every other text
    // there, whether the portal sent it escaped or not.
    void nextEpisodeNameIsEscaped()
    {
        // The name is tried raw and already escaped. Both reach the link and date.dat as the same
        // escaped text, with the space as "%20", while the caption shows it decoded.
        MainWindowFixture f;
        for (const QString &name : {QString::fromUtf8("第03集 A"), QString("%u7B2C03%u96C6%20A")}) {
            const auto next = NextEpisode::FromReply(name + "$http://h/6.mp4", "12-1-5-%u5927");
            QCOMPARE(next.link, QString("razeri://qvod&&&http%3A//h/6.mp4&&&%u5927&&&%u7B2C03%u96C6%20A&&&12&&&1&&&6"));
            QVERIFY(view(f, 1)->clickLink(next.link));
            QVERIFY(f.home.read("date.dat").startsWith("12|%u5927|%u7B2C03%u96C6%20A|http%3A//h/6.mp4|1|6|0\r\n"));
            QCOMPARE(f.w().bo_name->text(), QString::fromUtf8("大-第03集 A"));
        }
    }

    // The s_bo setting decides what happens when an episode ends. With "1", Timer1 restarts and
    // nothing loads, even though a full next link is stored. With "2", NextEpisodeLink decides:
    // "1" does nothing, while "0" and "3" let the side panel continue with the play page ending in
    // -16.
    void endOfEpisode_data()
    {
        QTest::addColumn<QString>("autoPlay");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("portalLoad");
        QTest::addColumn<QString>("sideLoad");
        QTest::newRow("auto play off") << "1" << EpisodeLink << "" << "";
        QTest::newRow("last episode") << "2" << "1" << "" << "";
        QTest::newRow("not known: the play page continues") << "2" << "0" << "" << "pp.htm?12-1-5-abc-16";
        QTest::newRow("lookup failed") << "2" << "3" << "" << "pp.htm?12-1-5-abc-16";
    }
    void endOfEpisode()
    {
        QFETCH(QString, autoPlay);
        QFETCH(QString, next);
        QFETCH(QString, portalLoad);
        QFETCH(QString, sideLoad);
        MainWindowFixture f(("[S_q]\r\nts=1\r\ns_bo=" + autoPlay + "\r\n").toUtf8());
        f.state().EpisodeKey = "12-1-5-abc";
        f.state().NextEpisodeLink = next;
        f.w().Timer1->stop();
        const int sideLoads = view(f, 5)->loads.size();
        // Clicking SentinelUrl in view 2 drives the end-of-episode handling here. Timer1 was
        // stopped first, so its state afterwards shows whether the handling restarted it.
        QVERIFY(view(f, 2)->clickLink(SentinelUrl()));
        QCOMPARE(f.w().Timer1->isActive(), autoPlay != "2");
        QCOMPARE(view(f, 5)->loads.size() > sideLoads, !sideLoad.isEmpty());
        if (!sideLoad.isEmpty())
            QCOMPARE(view(f, 5)->loads.last(), ServiceBaseUrl() + sideLoad);
    }

    // With the fixture's default settings, a stored NextEpisodeLink is followed like a clicked
    // episode link. EpisodeKey advances from episode 4 to 5, and a history line is written.
    void endOfEpisodeStartsTheNextOne()
    {
        MainWindowFixture f;
        f.state().EpisodeKey = "12-1-4-%u5927%u8BDD";
        f.state().NextEpisodeLink = EpisodeLink;
        QVERIFY(view(f, 2)->clickLink(SentinelUrl()));
        QCOMPARE(f.player->media, QString("http://127.0.0.1:8431/qvod/a 1.mp4"));
        QCOMPARE(f.state().EpisodeKey, QString("12-1-5-%u5927%u8BDD"));
        QVERIFY(f.home.read("date.dat").startsWith("12|"));
    }

    // Only view 5 stores the link under the pointer as MenuLink; the same kinds of link in views 3
    // and 4 leave it empty.
    void contextMenus()
    {
        MainWindowFixture f;
        WebHousekeeping &hooks = f.window->housekeeping();
        hooks.ContextMenu(3, "delk://2", QPoint(10, 10));
        hooks.ContextMenu(4, "open://2", QPoint(10, 10));
        QVERIFY(f.state().MenuLink.isEmpty());
        hooks.ContextMenu(5, "open://3/", QPoint(10, 10));
        QCOMPARE(f.state().MenuLink, QString("open://3/"));
    }

    // Errors from other hosts are ignored. An error on a service address shows the wait panel with
    // its message and hides Pic1, and from then on downloadComplete no longer swaps the panels. A
    // click on the message reloads the base address with "?30" and puts Pic1 back.
    void portalErrorPanelAndRetry()
    {
        MainWindowFixture f;
        MainWidgets &w = f.w();
        emit view(f, 1)->navigateError("http://elsewhere.example/");
        QCOMPARE(f.state().PortalErrorShown, 0);
        emit view(f, 1)->downloadComplete();
        QVERIFY(!w.wait->isVisible());

        emit view(f, 1)->navigateError(ServiceBaseUrl() + "pp.htm?1");
        QCOMPARE(f.state().PortalErrorShown, 1);
        QVERIFY(w.wait->isVisible());
        QVERIFY(!w.Pic1->isVisible());
        QCOMPARE(w.webe->text(), QString::fromUtf8("Error！出错了\r\n\r\n1.请检查你的网络连接\r\n2.软件网络出现了故障\r\n"
                                                   "3.请点此尝试重新连接\r\n4.请尝试重新启动软件\r\n"));
        emit view(f, 1)->downloadComplete();   // no longer switches the panels
        QVERIFY(w.wait->isVisible());

        QTest::mouseClick(w.webe, Qt::LeftButton);
        QCOMPARE(view(f, 1)->loads.last(), ServiceBaseUrl() + "?30");
        QVERIFY(w.Pic1->isVisible());
        QVERIFY(!w.wait->isVisible());
    }

    // Once a local file is playing, the portal finishing its load leaves the player in front. The
    // portal panel comes back after npc_Click(8).
    void portalFinishingLoadLeavesThePlayerInFront()
    {
        MainWindowFixture f;
        f.home.write("a.mp4", "x");
        f.window->handoff().l_com(f.home.file("a.mp4"));
        emit view(f, 1)->downloadComplete();
        QVERIFY(!f.w().wait->isVisible());
        QVERIFY(!f.w().Pic1->isVisible());
        QVERIFY(f.w().qvod->isVisible());
        f.window->titleBar().npc_Click(8);
        QVERIFY(f.w().Pic1->isVisible());
    }

    void portalErrorWhileThePlayerIsInFrontWaitsForTheChannelTab()
    {
        MainWindowFixture f;
        MainWidgets &w = f.w();
        // Finds the widget actually drawn at the centre of a given one, so the checks measure what
        // covers what, not just visibility flags.
        const auto topmostAt = [&w](QWidget *place) {
            return w.window->childAt(place->mapTo(w.window, place->rect().center()));
        };
        f.home.write("a.mp4", "x");
        f.window->handoff().l_com(f.home.file("a.mp4"));
        emit view(f, 1)->navigateError(ServiceBaseUrl() + "?31");
        QCOMPARE(f.state().PortalErrorShown, 1);
        // The player keeps its status strip, seek track and buttons in sight.
        for (QWidget *strip : {w.bo_zt, w.gunt, w.bo_foot}) {
            QWidget *top = topmostAt(strip);
            QVERIFY2(top == strip || strip->isAncestorOf(top), qPrintable(strip->objectName()));
        }
        // After npc_Click(8), the error panel, not the portal, is what shows at the centre of L1.
        f.window->titleBar().npc_Click(8);
        QWidget *top = topmostAt(w.L1);
        QVERIFY2(top == w.wait || w.wait->isAncestorOf(top), top ? qPrintable(top->objectName()) : "nothing");
    }

    // Each of the five views is made silent as soon as its download begins.
    void viewsRunSilently()
    {
        MainWindowFixture f;
        for (int n = 1; n <= 5; ++n) {
            emit view(f, n)->downloadBegin();
            QVERIFY(view(f, n)->silent);
        }
    }

    // Command lines as the desktop gives them: quoted paths, "file://" addresses, paths
    // relative to the folder the command was given in, several files; "~" in a row stands
    // for the test's folder, which holds "My Clip.rmvb", "b.mp4" and the folder "sub".
    void commandLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("sidePage");   // "" when it is played as a media
        QTest::addColumn<QStringList>("media");  // played first, the others in the local list under it
        QTest::addColumn<QString>("refusal");    // the status strip's text when nothing plays
        QTest::newRow("zorb link from the desktop") << "\" zorb://abc-12/\"" << "" << "pp.htm?abc-12" << QStringList() << "";
        QTest::newRow("file path in quotes") << "\"~/My Clip.rmvb\"" << "" << "" << QStringList{"~/My Clip.rmvb"} << "";
        QTest::newRow("space nobody quoted") << "~/My Clip.rmvb" << "" << "" << QStringList{"~/My Clip.rmvb"} << "";
        QTest::newRow("file address") << "file://~/My%20Clip.rmvb" << "" << "" << QStringList{"~/My Clip.rmvb"} << "";
        QTest::newRow("file address of localhost") << "FILE://localhost~/b.mp4" << "" << "" << QStringList{"~/b.mp4"} << "";
        QTest::newRow("relative") << "b.mp4" << "~" << "" << QStringList{"~/b.mp4"} << "";
        QTest::newRow("relative through folders") << "\"sub/../My Clip.rmvb\"" << "~" << "" << QStringList{"~/My Clip.rmvb"} << "";
        QTest::newRow("several files") << "\"~/My Clip.rmvb\" b.mp4 file://~/b.mp4" << "~" << ""
                                       << QStringList{"~/My Clip.rmvb", "~/b.mp4", "~/b.mp4"} << "";
        QTest::newRow("several, the first missing") << "gone.mp4 b.mp4" << "~" << "" << QStringList{"~/b.mp4"} << "";
        QTest::newRow("network address") << "http://127.0.0.1:9/a.mp4" << "" << "" << QStringList{"http://127.0.0.1:9/a.mp4"} << "";
        QTest::newRow("no dash: no portal link") << "zorb://abc" << "" << "" << QStringList() << "不能播放这个地址：zorb://abc";
        QTest::newRow("upper case scheme") << "ZORB://abc-1" << "" << "" << QStringList() << "不能播放这个地址：ZORB://abc-1";
        QTest::newRow("missing file") << "~/gone.mp4" << "" << "" << QStringList() << "找不到文件：~/gone.mp4";
        QTest::newRow("folder") << "~/sub/" << "" << "" << QStringList() << "不能播放文件夹：sub";
        QTest::newRow("relative, folder unknown") << "b.mp4" << "" << "" << QStringList() << "不知道文件所在的文件夹：b.mp4";
    }
    void commandLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, folder);
        QFETCH(QString, sidePage);
        QFETCH(QStringList, media);
        QFETCH(QString, refusal);
        MainWindowFixture f;
        const QString home = f.home.path();
        const auto here = [&home](QString t) { return t.replace(u'~', home); };
        f.home.write("My Clip.rmvb", "x");
        f.home.write("b.mp4", "x");
        QVERIFY(QDir(home).mkdir("sub"));
        // The second argument is the folder that relative names are resolved against; rows with an
        // empty folder show what happens when it is not known.
        f.window->handoff().l_com(here(text), here(folder));
        QCOMPARE(f.state().PlaybackTab, 1);
        if (!sidePage.isEmpty()) {
            QCOMPARE(view(f, 5)->loads.last(), ServiceBaseUrl() + sidePage);
            QCOMPARE(f.state().SourceKind, 1);
            QVERIFY(f.player->media.isEmpty());
        } else if (media.isEmpty()) {
            QVERIFY(f.player->media.isEmpty());
            QCOMPARE(f.w().zhun->text(), here(refusal));
            QCOMPARE(f.home.read("date_f.dat"), QByteArray("\r\n"));
        } else {
            const QString first = here(media.first());
            QCOMPARE(f.player->media, first);
            QCOMPARE(f.state().SourceKind, 2);
            QCOMPARE(f.state().ItemKey, first);
            // Builds the expected head of date_f.dat: one line per distinct path in command order,
            // with FileTitle's name and position 0. The row naming b.mp4 twice therefore expects
            // it listed once.
            QByteArray listed;
            for (const QString &one : media) {
                if (!listed.contains("|" + here(one).toUtf8() + "|"))
                    listed += (MediaStart::FileTitle(here(one)) + "|" + here(one) + "|0\r\n").toUtf8();
            }
            QVERIFY2(f.home.read("date_f.dat").startsWith(listed), f.home.read("date_f.dat").constData());
        }
    }

    // A later copy's argument that cannot play leaves what plays playing, and the status strip
    // says why (for a few seconds of status ticks).
    void aRefusedHandOffLeavesThePlaybackAlone()
    {
        // A length and position are set and one status tick runs before the tab switch. The call
        // record is then cleared, so anything the refused hand-off does to the player would show
        // up.
        MainWindowFixture f;
        f.home.write("a.mp4", "x");
        f.window->handoff().l_com(f.home.file("a.mp4"));
        f.player->length = 600;
        f.player->pos = 30;
        f.window->statusMonitor().Timer1_Timer();
        f.window->titleBar().npc_Click(8);
        f.player->calls.clear();
        // The hand-off message carries the sender's folder, so "gone.mp4" resolves against the
        // home path and the refusal names the full path. QTRY_COMPARE lets the event loop run
        // until the message is handled.
        emit f.fake.instance.executeRequested(HandOffMessage{f.home.path(), "gone.mp4"}.encode());
        QTRY_COMPARE(f.w().zhun->text(), "找不到文件：" + f.home.file("gone.mp4"));
        QCOMPARE(f.player->calls, QStringList());
        QCOMPARE(f.player->media, f.home.file("a.mp4"));
        QCOMPARE(f.player->state, int(PlayerControl::Playing));
        QCOMPARE(f.state().PlaybackTab, 1);
        // A further status tick leaves the refusal text in place.
        f.window->statusMonitor().Timer1_Timer();
        QCOMPARE(f.w().zhun->text(), "找不到文件：" + f.home.file("gone.mp4"));
        // A message of an older copy carries no folder: a relative name cannot be found.
        emit f.fake.instance.executeRequested("a.mp4");
        QTRY_COMPARE(f.w().zhun->text(), QString("不知道文件所在的文件夹：a.mp4"));
        // A hand-off that can play stops the current media before playing the new one.
        emit f.fake.instance.executeRequested(HandOffMessage{f.home.path(), "a.mp4"}.encode());
        QTRY_VERIFY(f.player->calls.contains("stop"));
        QCOMPARE(f.player->calls.last(), QString("play"));
    }

    // The open-file dialog starts in the folder of the local file playing, else of the file
    // opened last.
    void theOpenFileDialogStartsWhereTheMediaIs()
    {
        // With no local entry and nothing playing, the dialog gets no folder; then the list's
        // first entry supplies it. Once a local file plays, that file's folder wins, even after
        // AddLocalEntry records another file.
        MainWindowFixture f;
        f.window->transport().bo_but_Click(4);
        QCOMPARE(f.fake.dialogs.lastFolder, QString());
        QVERIFY(QDir(f.home.path()).mkpath("a") && QDir(f.home.path()).mkpath("b"));
        f.home.write("a/one.mp4", "x");
        f.home.write("b/two.mp4", "x");
        f.home.write("date_f.dat", ("two.mp4|" + f.home.file("b/two.mp4") + "|0\r\n").toUtf8());
        f.window->transport().bo_but_Click(4);
        QCOMPARE(f.fake.dialogs.lastFolder, f.home.file("b"));
        f.window->handoff().l_com(f.home.file("a/one.mp4"));
        f.history->AddLocalEntry("two.mp4", f.home.file("b/two.mp4"), 0);
        f.window->transport().bo_but_Click(4);
        QCOMPARE(f.fake.dialogs.lastFolder, f.home.file("a"));
    }

    // A file opened again, whichever way, resumes where its entry in the local list stopped,
    // and keeps that place in the list until it plays on; near its end it starts over.
    void aFileOpenedAgainResumes_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("resumed");
        for (const char *road : {"command line", "drop", "open-file button"}) {
            QTest::addRow("%s, in the middle", road) << road << 88 << 88;
            QTest::addRow("%s, near the end", road) << road << 597 << 0;
        }
    }
    void aFileOpenedAgainResumes()
    {
        QFETCH(QString, road);
        QFETCH(int, saved);
        QFETCH(int, resumed);
        MainWindowFixture f;
        f.home.write("film.mp4", "x");
        const QString film = f.home.file("film.mp4");
        f.home.write("date_f.dat", ("other.mp4|/x/other.mp4|5\r\nfilm.mp4|" + film + "|" + QString::number(saved) + "\r\n").toUtf8());
        if (road == "command line") {
            f.window->handoff().l_com(film, f.home.path());
        } else if (road == "drop") {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(film)});
            // A drop reaches the window the drag entered.
            QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f.window.get(), &enter);
            QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f.window.get(), &drop);
        } else {
            // The fake dialog returns fileToChoose, so the open-file button opens the film with no
            // one at the keyboard.
            f.fake.dialogs.fileToChoose = film;
            f.window->transport().bo_but_Click(4);
        }
        QCOMPARE(f.player->media, film);
        // The film's line, second in the file before, now leads date_f.dat with its saved position
        // unchanged, before playback has moved on.
        QVERIFY2(f.home.read("date_f.dat").startsWith(("film.mp4|" + film + "|" + QString::number(saved) + "\r\n").toUtf8()),
                 f.home.read("date_f.dat").constData());
        // The length is set first, and one status tick applies the resume; the position read back
        // is where the player was sent.
        f.player->length = 600;
        f.window->statusMonitor().Timer1_Timer();
        QCOMPARE(f.player->pos, resumed);
    }

    // What the player refuses is neither recorded nor shown, and a password never reaches a file.
    void commandLineThePlayerRefusesIsNotRecorded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("password") << "http://user:pw@127.0.0.1/a.mp4";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("system file") << "file:///etc/passwd";
        QTest::newRow("lavfi") << "av://lavfi:testsrc";
    }
    // The first file plays, then the player is set to refuse anything. The refused address must
    // leave date_f.dat byte for byte as before, keep any password out of f.htm and leave ItemKey
    // on the file still playing.
    void commandLineThePlayerRefusesIsNotRecorded()
    {
        QFETCH(QString, text);
        MainWindowFixture f;
        f.home.write("a.mp4", "x");
        f.window->handoff().l_com(f.home.file("a.mp4"));
        f.player->accepts = false;
        const QByteArray before = f.home.read("date_f.dat");
        f.window->titleBar().npc_Click(8);
        f.window->handoff().l_com(text);
        QCOMPARE(f.home.read("date_f.dat"), before);
        QVERIFY(!f.home.read("f.htm").contains("pw"));
        QCOMPARE(f.state().ItemKey, f.home.file("a.mp4"));
    }

    // A file name that is not UTF-8 is recorded byte for byte and plays again from the list.
    void fileNameThatIsNotUtf8PlaysAgainFromTheHistory()
    {
        MainWindowFixture f;
        // The name ends in a byte that does not form valid UTF-8, so the file is made with fopen
        // from raw bytes. FileNameFromBytes and FileNameToBytes carry the name through the test.
        const QByteArray bytes = QFile::encodeName(f.home.path()) + "/caf\xE9.mp4";
        FILE *made = std::fopen(bytes.constData(), "w");
        QVERIFY(made);
        std::fclose(made);
        f.window->handoff().l_com(FileNameFromBytes(bytes));
        QVERIFY(f.home.read("date_f.dat").startsWith("caf\xE9.mp4|" + bytes + "|0\r\n"));

        f.player->media.clear();
        f.window->titleBar().npc_Click(12);   // the local list comes into view
        // Opening the entry from the local list gives the player the same bytes, so nothing was
        // lost on the way through date_f.dat.
        view(f, 4)->clickLink("open://1");
        QCOMPARE(FileNameToBytes(f.player->media), bytes);
        // Still there: the file was found.
        QVERIFY(f.home.read("date_f.dat").startsWith("caf\xE9.mp4|" + bytes + "|0\r\n"));
        QVERIFY(f.fake.dialogs.shown.isEmpty());
        ::unlink(bytes.constData());   // a name Qt's own file functions cannot spell
    }

    // The window is built directly with a command line instead of through the fixture. The current
    // folder is switched to the home folder only around construction, so the relative name
    // resolves there and later tests start where they did.
    void commandLineGivenAtStartIsPlayed()
    {
        TempHome home;
        home.write("date.dat", "\r\n");
        home.write("date_f.dat", "\r\n");
        FakePlatform fake;
        home.write("a b.mp4", "x");
        HistoryStore history(home.path());
        // Relative to the folder the program was started in.
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(home.path()));
        BA1 window(fake.platform(), history, home.file("config.ini"), "\"a b.mp4\"");
        QDir::setCurrent(started);
        QCOMPARE(fake.player.last->media, home.file("a b.mp4"));
        QCOMPARE(window.state().SourceKind, 2);
    }

    void laterCopyHandsOverAndEnds_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("taken") << true;
        QTest::newRow("not taken") << false;
    }
    // A copy that is not first sends its raw command line, quotes included, over the instance
    // link, and run returns false; delivered decides handedOver. No web view or player is created,
    // yet the home folder still gets its usual files. The running copy's config.ini.a1B2c3 is left
    // in place, and the protocol is registered once.
    void laterCopyHandsOverAndEnds()
    {
        QFETCH(bool, taken);
        TempHome home;
        FakePlatform fake;
        fake.instance.first = false;
        fake.instance.delivered = taken;
        home.write("config.ini.a1B2c3", "the running copy's write in progress");
        // A later copy has nothing but the link and the protocol registrar: it builds no
        // window, no web view and no player, and asks nothing else of the platform.
        Platform later;
        later.instance = &fake.instance;
        later.protocol = &fake.protocol;
        Startup startup(later, home.path(), "\" zorb://abc-12/\"");
        QVERIFY(!startup.run());
        QCOMPARE(fake.instance.sent, QStringList{"\" zorb://abc-12/\""});
        QVERIFY(startup.isLaterCopy());
        QCOMPARE(startup.handedOver(), taken);
        QVERIFY(fake.webViews.view("Web1") == nullptr);
        QVERIFY(fake.player.last == nullptr);
        // The folder is looked after as on any start.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files),
                 QStringList({"c.htm", "config.ini", "config.ini.a1B2c3", "date.dat", "date_f.dat", "f.htm", "i.gif"}));
        QCOMPARE(fake.protocol.registrations, 1);
    }

    void firstCopyTakesAHandedOverCommandLine()
    {
        MainWindowFixture f;
        // jian_Click puts the window in compact mode, and timer3 is stopped so the first delivery
        // can be seen restarting it.
        f.window->layout().jian_Click();
        f.player->media = "/v/old.mp4";
        f.window->timer3().stop();
        f.fake.instance.deliver("");
        QVERIFY(f.window->timer3().isActive());
        QCOMPARE(f.state().CompactMode, 1);   // an empty command line only brings the window forward
        QVERIFY(f.player->calls.isEmpty());

        // A non-empty command line leaves compact mode, stops the old media and loads the zorb
        // link's play page in the side panel.
        f.fake.instance.deliver("\" zorb://abc-12/\"");
        QCOMPARE(f.state().CompactMode, 0);
        QCOMPARE(f.player->calls, QStringList{"stop"});
        QCOMPARE(view(f, 5)->loads.last(), ServiceBaseUrl() + "pp.htm?abc-12");
        QVERIFY(f.window->isVisible());
    }
};

// QTEST_MAIN creates a full application object, which the widgets and drag events here need.
QTEST_MAIN(TestRouting)
#include "test_routing.moc"
