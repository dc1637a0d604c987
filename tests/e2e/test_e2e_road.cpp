// The road of an episode on the real engines against the demo portal: a title clicked on
// the home page, an episode clicked on its play page, the next episode started by itself,
// an entry of the history played again where it stopped, a web-player episode, a later
// copy handing over its command line, the error panel of a dead portal, and the deletion
// of an entry's downloaded files.
#include "DevToolsClient.h"
#include "PortalProcess.h"
#include "RealWindow.h"
#include "../player/TestMedia.h"
#include "app/BA1.h"
#include "core/addresses/ServiceAddresses.h"
#include "history/HistoryCommands.h"
#include "shell/MainWidgets.h"
#include "platform/PlayerControl.h"
#include "platform/WebView.h"
#include "playback/TransportBar.h"
#include "web/WebHousekeeping.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

namespace {

// The demo portal in its strict mode: an address that reaches it in another form than the
// client wrote it ("%25u", "%7C", "%253A") finds no page.
QStringList StrictPortal(QStringList options = {})
{
    return options << "--strict";
}

bool pageShows(BA1 &window, int view, const QString &part)
{
    return window.web(view)->currentUrl().contains(part);
}

// Starts the program as a later copy, in a folder of its own, with these arguments; true
// when it handed them over and ended well.
bool runLaterCopy(const QStringList &arguments, const QString &startedIn)
{
    QProcess copy;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QTemporaryDir home;
    env.insert("ZORBIDUD_HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    copy.setProcessEnvironment(env);
    copy.setWorkingDirectory(startedIn);
    copy.start(QStringLiteral(ZORB_CLIENT_PROGRAM), arguments);
    // The running copy is this process: it must keep taking events to answer.
    QDeadlineTimer deadline(60000);
    while (copy.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    return copy.state() == QProcess::NotRunning && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
}

// What the play page in the side panel says plays now ("正在播放：..."); "" without a notice.
QString SidePanelNotice(BA1 &window)
{
    return PageValue(window, 5, "(document.querySelector('.notice')||{}).innerText||''", 2000).toString();
}

} // namespace

class TestEndToEndRoad : public QObject
{
    Q_OBJECT
private slots:
    void theRoadOfAnEpisode()
    {
        PortalProcess portal(StrictPortal());
        QVERIFY(portal.isReady());
        RealWindow client(portal.baseUrl());
        QVERIFY(client.started);
        BA1 &window = client.window();
        MainWidgets &w = window.widgets();
        MainState &state = window.state();
        QTRY_VERIFY_WITH_TIMEOUT(!w.wait->isVisible(), 20000);   // the portal's home page is in

        // A title of the home page opens its play page beside the player.
        QVERIFY(ClickInPage(window, 1, "a[href^=\"ozlavod://101-\"]"));
        QTRY_VERIFY_WITH_TIMEOUT(pageShows(window, 5, "pp.htm?101-1-1-"), 20000);
        QCOMPARE(state.PlaybackTab, 1);

        // An episode of the play page plays in the player and is recorded.
        QTRY_VERIFY_WITH_TIMEOUT(window.web(5)->currentUrl().endsWith("-11"), 20000);
        QTest::qWait(1000);
        QVERIFY(ClickInPage(window, 5, "a[href*=\"&&&101&&&1&&&1\"]"));
        QTRY_COMPARE_WITH_TIMEOUT(w.bo_name->text(), QString::fromUtf8("星河旅人-第01集"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(SidePanelNotice(window), QString::fromUtf8("正在播放：第01集"), 20000);
        QVERIFY(client.home.read("date.dat").startsWith("101|"));
        QVERIFY(client.home.read("c.htm").contains("星河旅人"));
        QTRY_VERIFY_WITH_TIMEOUT(w.zhun->text().startsWith("播放中("), 20000);

        // It ends, and the next episode starts by itself.
        const auto diagnosis = [&] {
            return QStringList{w.bo_name->text(), w.zhun->text(), state.NextEpisodeLink, state.NextMediaUrl,
                               QString::number(window.player()->position()),
                               QString::number(window.player()->duration()), window.web(2)->currentUrl()}
                .join(" | ");
        };
        QTRY_VERIFY2_WITH_TIMEOUT(w.bo_name->text() == QString::fromUtf8("星河旅人-第02集"),
                                  qPrintable(diagnosis()),
                                  30000);
        QVERIFY(state.EpisodeKey.startsWith("101-1-2-"));
        QVERIFY(client.home.read("date.dat").startsWith("101|%u661F%u6CB3%u65C5%u4EBA|%u7B2C02%u96C6|"));
        // The play page beside the player says the same episode plays.
        QTRY_COMPARE_WITH_TIMEOUT(SidePanelNotice(window), QString::fromUtf8("正在播放：第02集"), 20000);

        // Stopped mid-way, it plays again from the history where it stopped.
        QTRY_VERIFY_WITH_TIMEOUT(state.CurrentPosition >= 2, 20000);   // as the last status tick saw it
        window.transport().bo_but_Click(1);
        const QByteArray saved = client.home.read("date.dat").split('\r').first();
        const int position = saved.mid(saved.lastIndexOf('|') + 1).toInt();
        QVERIFY2(position >= 2, saved.constData());
        QTRY_VERIFY_WITH_TIMEOUT(pageShows(window, 3, "c.htm"), 20000);
        QTest::qWait(500);
        QVERIFY(ClickInPage(window, 3, "a[href=\"open://1\"]"));
        QTRY_COMPARE_WITH_TIMEOUT(state.ResumeApplied, 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(window.player()->position() >= position, 20000);
        QCOMPARE(state.EpisodeKey.left(8), QString("101-1-2-"));

        // Its downloaded files go with the entry when the user asks so.
        const QString downloads = client.home.file("player/downloads");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(downloads + "/t101e02.mp4"), 20000);
        window.transport().bo_but_Click(1);
        client.dialogs.answers = {true, false, false};
        state.MenuLink = "open://1";
        window.historyCommands().eee_Click();
        QVERIFY2(!client.dialogs.shown.isEmpty() && client.dialogs.shown.first().contains("t101e0"),
                 qPrintable(client.dialogs.shown.join('\n')));
        QVERIFY(!QFile::exists(downloads + "/t101e02.mp4"));
        QVERIFY(!QFile::exists(downloads + "/t101e01.mp4"));
        QTRY_VERIFY_WITH_TIMEOUT(!client.home.read("date.dat").startsWith("101|"), 20000);
        QCOMPARE(portal.answered(404), QStringList());
        QVERIFY(portal.answered(200).contains("/pp.htm?101-1-1-%u661F%u6CB3%u65C5%u4EBA-11"));   // sent as built
    }

    void playPageContinuesWhenTheLookupFails()
    {
        PortalProcess portal(StrictPortal({"--control", "h.asp=fail"}));
        QVERIFY(portal.isReady());
        RealWindow client(portal.baseUrl());
        BA1 &window = client.window();
        QTRY_VERIFY_WITH_TIMEOUT(!window.widgets().wait->isVisible(), 20000);
        window.web(5)->navigate(portal.baseUrl() + "pp.htm?102-1-1-x-11");
        QTRY_VERIFY_WITH_TIMEOUT(pageShows(window, 5, "pp.htm?102-1-1-x-11"), 20000);
        QTest::qWait(1000);
        QVERIFY(ClickInPage(window, 5, "a[href*=\"&&&102&&&1&&&1\"]"));
        QTRY_VERIFY_WITH_TIMEOUT(window.state().EpisodeKey.startsWith("102-1-1-"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window.state().NextEpisodeLink, QString("3"), 20000);
        QVERIFY(client.tray.balloons.join(' ').contains("读取下一集数据出错"));
        // At the end the play page is asked for the episode after this one and follows it itself.
        QTRY_VERIFY_WITH_TIMEOUT(window.state().EpisodeKey.startsWith("102-1-2-"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(pageShows(window, 5, "pp.htm?102-1-2-"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(window.widgets().bo_name->text().endsWith(QString::fromUtf8("第02集")), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(SidePanelNotice(window), QString::fromUtf8("正在播放：第02集"), 20000);
        QCOMPARE(portal.answered(404), QStringList());
    }

    void webPlayerEpisodeAndLiveTelevision()
    {
        PortalProcess portal(StrictPortal());
        RealWindow client(portal.baseUrl());
        BA1 &window = client.window();
        QTRY_VERIFY_WITH_TIMEOUT(!window.widgets().wait->isVisible(), 20000);
        window.web(5)->navigate(portal.baseUrl() + "pp.htm?101-1-1-x-11");
        QTRY_VERIFY_WITH_TIMEOUT(pageShows(window, 5, "pp.htm?101-1-1-x-11"), 20000);
        QTest::qWait(1000);
        QVERIFY(ClickInPage(window, 5, "a[href^=\"razeri://html5\"]"));
        QTRY_COMPARE_WITH_TIMEOUT(window.state().WebPlayMode, 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pageShows(window, 2, "ozla.htm?html5|"), 20000);
        QVERIFY(window.widgets().Pic2->isVisible());
        QVERIFY(window.player()->mediaUrl().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!portal.answered(200).filter("/ozla.htm?html5|http%3A").isEmpty(), 20000);
        QCOMPARE(portal.answered(404), QStringList());

        // The play page and the channel list fit the narrow panel beside the player: nothing
        // runs past its right edge, and every channel shows whole on one line.
        const QString fits = "document.readyState == 'complete' && document.documentElement.scrollWidth"
                             " <= document.documentElement.clientWidth";
        const QString channelsWhole = "Array.from(document.querySelectorAll('.playlist li')).every(li =>"
                                      " li.scrollWidth <= li.clientWidth"
                                      " && li.getBoundingClientRect().height < 40)";
        QVERIFY(window.web(5)->widget()->width() <= 162);
        for (const QString page : {"pp.htm?101-1-1-x-11", "list/tvlist.html"}) {
            window.web(5)->navigate(portal.baseUrl() + page);
            QTRY_VERIFY_WITH_TIMEOUT(pageShows(window, 5, page), 20000);
            QTRY_VERIFY2_WITH_TIMEOUT(PageValue(window, 5, fits).toBool(), qPrintable(page), 20000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(PageValue(window, 5, "document.querySelectorAll('.playlist li').length").toInt() >= 2, 20000);
        QVERIFY(PageValue(window, 5, channelsWhole).toBool());
    }

    void laterCopiesHandOverTheirCommandLines()
    {
        PortalProcess portal(StrictPortal());
        RealWindow client(portal.baseUrl());
        BA1 &window = client.window();
        const QString clip = PortalProcess::mediaFolder() + "/t201.mp4";
        auto secondCopy = [](const QString &argument) { QVERIFY(runLaterCopy({argument}, QDir::currentPath())); };
        secondCopy(clip);
        QTRY_COMPARE_WITH_TIMEOUT(window.player()->mediaUrl(), clip, 20000);
        QCOMPARE(window.widgets().bo_name->text(), QString("t201.mp4"));
        QVERIFY(client.home.read("date_f.dat").startsWith(("t201.mp4|" + clip + "|0").toUtf8()));

        secondCopy("zorb://102-1-1-%u6C5F%u6E56-11/");
        QTRY_VERIFY_WITH_TIMEOUT(pageShows(window, 5, "pp.htm?102-1-1-%u6C5F%u6E56-11"), 20000);
        QCOMPARE(window.state().SourceKind, 1);
        QTRY_VERIFY_WITH_TIMEOUT(portal.answered(200).contains("/pp.htm?102-1-1-%u6C5F%u6E56-11"), 20000);
        QCOMPARE(portal.answered(404), QStringList());
    }

    // Later copies started the desktop's way: a file manager's percent-encoded "file://"
    // address, names relative to the folder the copy started in, several names at once, and
    // a name that cannot play while something plays. A file played before resumes.
    void laterCopiesOpenFilesTheDesktopsWay()
    {
        PortalProcess portal(StrictPortal());
        RealWindow client(portal.baseUrl());
        BA1 &window = client.window();
        PlayerControl *player = window.player();
        QTemporaryDir folder;
        const QString film = folder.filePath("我的 片.mp4");
        QVERIFY(QFile::rename(TestMedia::makeH264(folder.path(), 60), film));  // long enough to play on through the hand-offs
        const QString other = folder.filePath("b.mp4");
        QVERIFY(QFile::copy(PortalProcess::mediaFolder() + "/t201.mp4", other));
        client.home.write("date_f.dat", ("我的 片.mp4|" + film + "|9\r\n").toUtf8());
        auto laterCopy = [](const QStringList &arguments, const QString &startedIn) {
            QVERIFY(runLaterCopy(arguments, startedIn));
        };

        laterCopy({QUrl::fromLocalFile(film).toString(QUrl::FullyEncoded)}, QDir::rootPath());
        QTRY_COMPARE_WITH_TIMEOUT(player->mediaUrl(), film, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(player->playState(), int(PlayerControl::Playing), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() >= 9, 20000);
        QVERIFY(player->position() < 15);

        laterCopy({"gone.mp4"}, folder.path());
        QTRY_COMPARE_WITH_TIMEOUT(window.widgets().zhun->text(), "找不到文件：" + folder.filePath("gone.mp4"), 20000);
        // The film goes on where it was (the window's showing may refresh its picture with a short seek).
        QCOMPARE(player->mediaUrl(), film);
        QTRY_COMPARE_WITH_TIMEOUT(player->playState(), int(PlayerControl::Playing), 10000);
        QVERIFY(player->position() >= 9);

        laterCopy({"b.mp4", "我的 片.mp4"}, folder.path());
        QTRY_COMPARE_WITH_TIMEOUT(player->mediaUrl(), other, 20000);
        const QByteArray list = client.home.read("date_f.dat");
        QVERIFY2(list.startsWith(("b.mp4|" + other + "|0\r\n我的 片.mp4|" + film + "|").toUtf8()), list.constData());
    }

    void deadPortalShowsTheErrorPanelUntilItIsBack()
    {
        int port = 0;
        {
            PortalProcess first;
            port = QUrl(first.baseUrl()).port();
        }
        auto portal = std::make_unique<PortalProcess>(QStringList{}, port);
        QVERIFY(portal->isReady());
        RealWindow client(portal->baseUrl());
        BA1 &window = client.window();
        MainWidgets &w = window.widgets();
        QTRY_VERIFY_WITH_TIMEOUT(!w.wait->isVisible(), 20000);
        portal->stop();
        window.web(1)->navigate(ServiceBaseUrl() + "pp.htm?101-1-1-x-11");
        QTRY_COMPARE_WITH_TIMEOUT(window.state().PortalErrorShown, 1, 20000);
        QVERIFY(w.wait->isVisible());
        QCOMPARE(w.webe->text(), WebHousekeeping::ErrorText());

        portal = std::make_unique<PortalProcess>(QStringList{}, port);
        QVERIFY(portal->isReady());
        QTest::mouseClick(w.webe, Qt::LeftButton);
        QVERIFY(w.Pic1->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(pageShows(window, 1, "?30"), 20000);
    }
};

int main(int argc, char **argv)
{
    PrepareEndToEndTest();
    QApplication app(argc, argv);
    TestEndToEndRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_road.moc"
