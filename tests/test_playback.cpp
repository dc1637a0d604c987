// The player's controls on a main window with a scripted player: transport buttons,
// the once-a-second status tick, the next episode and the end of playback, the seek and
// volume bars, the keys, and the player area's layout.
#include "MainWindowFixture.h"
#include "core/addresses/ServiceAddresses.h"
#include "platform/PlayerControl.h"
#include "platform/doubles/FakeWebView.h"
#include "playback/Continuation.h"
#include "playback/MediaStart.h"
#include "playback/SeekVolumeKeys.h"
#include "playback/StatusMonitor.h"
#include "playback/TransportBar.h"
#include "settings_dialog/BA3.h"
#include "shell/PictureButton.h"
#include "shell/PopupMenus.h"
#include "shell/ShellLayout.h"
#include "shell/TitleBar.h"

#include <QAction>
#include <QMenu>
#include <QLabel>
#include <QTimer>

namespace {

// A window whose player has `url` loaded as a portal episode.
void loadEpisode(MainWindowFixture &f, const QString &episodeKey = "12-1-5-abc")
{
    // A loaded media and the keys of an episode: item 12, source kind 1, and "0" for the next
    // episode's link and media, meaning neither is known yet.
    f.player->media = "http://127.0.0.1:8431/media/a.mp4";
    f.state().ItemKey = "12";
    f.state().SourceKind = 1;
    f.state().EpisodeKey = episodeKey;
    f.state().NextEpisodeLink = "0";
    f.state().NextMediaUrl = "0";
}

// Tray balloons are compared as the title, a '|' and the text, so every expected balloon starts
// with this prefix.
const QString Balloon = StatusMonitor::BalloonTitle() + '|';

// What reaches the web-play view's routing, cancelled there so nothing else runs.
void recordWebPlayNavigations(MainWindowFixture &f, QStringList &seen)
{
    // View 2 is the web-play view; returning true from the hook stops the navigation once it is
    // recorded.
    f.view(2)->setBeforeNavigate([&seen](const QString &url) {
        seen << url;
        return true;
    });
}

} // namespace

class TestPlayback : public QObject
{
    Q_OBJECT
private slots:
    // kind and key describe the current item, position where it stopped; network and local are the
    // expected contents of date.dat and date_f.dat after stop.
    void stopHandsThePositionToTheRightHistory_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("network");
        QTest::addColumn<QByteArray>("local");
        // An episode's position goes into the last field of its date.dat record; the local history
        // keeps 0.
        QTest::newRow("episode") << 1 << "12" << 754 << QByteArray("12|t|e|u|1|5|754\r\n") << QByteArray("a|/v/a.mp4|0\r\n");
        // A local file, kind 2 and keyed by its path, gets its position in date_f.dat instead.
        QTest::newRow("local file") << 2 << "/v/a.mp4" << 95 << QByteArray("12|t|e|u|1|5|0\r\n") << QByteArray("a|/v/a.mp4|95\r\n");
        // Key "0" means no item, so nothing is saved even with a position.
        QTest::newRow("no item") << 1 << "0" << 754 << QByteArray("12|t|e|u|1|5|0\r\n") << QByteArray("a|/v/a.mp4|0\r\n");
        QTest::newRow("at the start") << 1 << "12" << 0 << QByteArray("12|t|e|u|1|5|0\r\n") << QByteArray("a|/v/a.mp4|0\r\n");
    }
    void stopHandsThePositionToTheRightHistory()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(int, position);
        QFETCH(QByteArray, network);
        QFETCH(QByteArray, local);
        MainWindowFixture f;
        // One record in each history, both at position 0, so any saved position shows as a change.
        f.home.write("date.dat", "12|t|e|u|1|5|0\r\n");
        f.home.write("date_f.dat", "a|/v/a.mp4|0\r\n");
        f.player->media = "x.mp4";
        f.state().SourceKind = kind;
        f.state().ItemKey = key;
        f.state().CurrentPosition = position;
        // Button 1 is stop.
        f.window->transport().bo_but_Click(1);
        QCOMPARE(f.home.read("date.dat"), network);
        QCOMPARE(f.home.read("date_f.dat"), local);
        // After stop the position is cleared, the status timer halts and the play button offers to
        // play again.
        QCOMPARE(f.state().CurrentPosition, 0);
        QVERIFY(!f.w().Timer1->isActive());
        QCOMPARE(f.player->calls, QStringList{"stop"});
        QCOMPARE(f.w().zhun->text(), QString("已停止"));
        QCOMPARE(f.w().bo_but[0]->toolTip(), QString("播放"));
    }

    // No media is loaded, so neither stop (button 1) nor play (button 0) reaches the player or the
    // histories.
    void playAndStopDoNothingWithoutMedia()
    {
        MainWindowFixture f;
        f.state().ItemKey = "12";
        f.state().CurrentPosition = 30;
        f.window->transport().bo_but_Click(1);
        f.window->transport().bo_but_Click(0);
        QVERIFY(f.player->calls.isEmpty());
        QCOMPARE(f.state().CurrentPosition, 30);
        // date.dat keeps the content the fixture began with.
        QCOMPARE(f.home.read("date.dat"), QByteArray("\r\n"));
    }

    void playPauseAndMuteToggle()
    {
        MainWindowFixture f;
        TransportBar &bar = f.window->transport();
        // Mute is button 2; pictures 8 and 7 are its muted and unmuted faces.
        bar.bo_but_Click(2);   // works with nothing loaded
        QCOMPARE(f.w().bo_but[2]->toolTip(), QString("取消静音"));
        QCOMPARE(bar.picture(2), 8);
        QVERIFY(f.player->muted);
        bar.bo_but_Click(2);
        QCOMPARE(f.w().bo_but[2]->toolTip(), QString("静音"));
        QCOMPARE(bar.picture(2), 7);

        f.player->media = "a.mp4";
        // Pressing play must clear ResumeApplied so the next playing tick can apply the saved
        // position again.
        f.state().ResumeApplied = 1;
        bar.bo_but_Click(0);
        QCOMPARE(f.w().bo_but[0]->toolTip(), QString("暂停"));
        QCOMPARE(bar.picture(0), 1);
        QCOMPARE(f.state().ResumeApplied, 0);
        bar.bo_but_Click(0);
        QCOMPARE(f.w().bo_but[0]->toolTip(), QString("播放"));
        QCOMPARE(f.w().zhun->text(), QString("已暂停"));
        // One player call per press, in order.
        QCOMPARE(f.player->calls, QStringList({"mute", "unmute", "play", "pause"}));
    }

    void fullScreenAndAdjustOnlyWhilePlaying()
    {
        MainWindowFixture f;
        f.player->media = "a.mp4";
        // Full screen (button 3) and adjust (button 5) act only while the player is Playing;
        // Paused gives no calls.
        f.player->state = PlayerControl::Paused;
        f.window->transport().bo_but_Click(3);
        f.window->transport().bo_but_Click(5);
        QVERIFY(f.player->calls.isEmpty());
        f.player->state = PlayerControl::Playing;
        f.window->transport().bo_but_Click(3);
        f.window->transport().bo_but_Click(5);
        QCOMPARE(f.player->calls, QStringList({"fullscreen", "adjust:0"}));
    }

    // Opening a file first saves the old episode's position, then makes the file the current local
    // item.
    void openFilePlaysAndRecordsIt()
    {
        MainWindowFixture f;
        f.home.write("date.dat", "12|t|e|u|1|5|0\r\n");
        loadEpisode(f);
        f.state().CurrentPosition = 300;
        f.state().WebPlayMode = 1;
        f.fake.dialogs.fileToChoose = "/videos/my clip.mp4";
        f.window->transport().bo_but_Click(4);
        QCOMPARE(f.fake.dialogs.shown, QStringList{TransportBar::OpenFileTitle() + "|<open file>"});
        QCOMPARE(f.fake.dialogs.lastFilter, TransportBar::OpenFileFilter());
        // The old item's position lands in date.dat before anything else changes.
        QCOMPARE(f.home.read("date.dat"), QByteArray("12|t|e|u|1|5|300\r\n"));   // the old item's position first
        // The file goes in front of the local history as name, path and position 0; the trailing
        // "\r\n" is the history's earlier content.
        QCOMPARE(f.home.read("date_f.dat"), QByteArray("my clip.mp4|/videos/my clip.mp4|0\r\n\r\n"));
        QCOMPARE(f.player->media, QString("/videos/my clip.mp4"));
        // The first call is not checked here; then the file is loaded and played.
        QCOMPARE(f.player->calls.mid(1), QStringList({"url:/videos/my clip.mp4", "play"}));
        QCOMPARE(f.w().bo_name->text(), QString("my clip.mp4"));
        const MainState &s = f.state();
        // The item becomes local: kind 2, keyed by its path, with no episode and no next link,
        // web-play mode off and the local tab chosen.
        QCOMPARE(s.SourceKind, 2);
        QCOMPARE(s.ItemKey, QString("/videos/my clip.mp4"));
        QCOMPARE(s.EpisodeKey, QString("0"));
        QCOMPARE(s.NextEpisodeLink, QString("0"));
        QCOMPARE(s.NextMediaUrl, QString("0"));
        QCOMPARE(s.WebPlayMode, 0);
        QCOMPARE(s.PlaybackTab, 1);
        QCOMPARE(f.w().qk->text(), QString("∴ 清空列表"));
        // View 4 reloads the local list page from f.htm.
        QCOMPARE(f.view(4)->loads.last(), f.home.file("f.htm"));
    }

    void cancelledOpenFileChangesNothing()
    {
        MainWindowFixture f;
        // No file chosen: the dialog gives nothing back and nothing changes.
        f.window->transport().bo_but_Click(4);
        QVERIFY(f.player->calls.isEmpty());
        QCOMPARE(f.home.read("date_f.dat"), QByteArray("\r\n"));
        // A name without a folder yields no title.
        QCOMPARE(MediaStart::FileTitle("no-folder.mp4"), QString());
    }

    void idleTick()
    {
        MainWindowFixture f;
        // Before anything has played, the player tab shows the placeholder over the video.
        f.window->titleBar().npc_Click(9);
        QVERIFY(f.w().bo_ad->isVisible());
        QVERIFY(f.player->videoCovered);
        f.window->statusMonitor().Timer1_Timer();
        QCOMPARE(f.w().zhun->text(), QString("准备就绪"));
        // The buffered-progress bar sits off the left edge, at -30, while nothing plays.
        QCOMPARE(f.w().huan->x(), -30);
        QCOMPARE(f.w().bo_but[0]->toolTip(), QString("播放"));
        QVERIFY(f.w().bo_ad->isVisible());
    }

    void speedOtherThanNormalStaysInTheStrip()
    {
        MainWindowFixture f;
        loadEpisode(f);
        f.player->state = PlayerControl::Playing;
        f.player->bitRate = 800;
        f.player->playSpeed = 1.5;
        f.window->statusMonitor().Timer1_Timer();
        // The speed is appended only when it is not 1.
        QCOMPARE(f.w().zhun->text(), QString("播放中(800 Kbps)  播放速度：1.5倍"));
        f.player->playSpeed = 1;
        f.window->statusMonitor().Timer1_Timer();
        QCOMPARE(f.w().zhun->text(), QString("播放中(800 Kbps)"));
    }

    void qvodMediaWithoutPeersSaysSoAndWaitsOn_data()
    {
        // Each waiting state in which the no-peer text may replace the state's own.
        QTest::addColumn<int>("state");
        QTest::newRow("connecting") << int(PlayerControl::Connecting);
        QTest::newRow("buffering") << int(PlayerControl::Buffering);
        QTest::newRow("torrent") << int(PlayerControl::TorrentDownloading);
    }
    void qvodMediaWithoutPeersSaysSoAndWaitsOn()
    {
        QFETCH(int, state);
        MainWindowFixture f;
        loadEpisode(f);
        f.player->state = state;
        f.player->noPeer = true;
        f.window->statusMonitor().Timer1_Timer();
        // With noPeer set the strip shows the no-peer text, and the player is not stopped.
        QCOMPARE(f.w().zhun->text(), QString("30秒内没有找到可以下载的用户，仍在继续寻找……"));
        QVERIFY(!f.player->calls.contains("stop"));   // nothing given up
        // A peer found: the strip goes back to the state's own text.
        f.player->noPeer = false;
        f.window->statusMonitor().Timer1_Timer();
        QVERIFY(f.w().zhun->text() != QString("30秒内没有找到可以下载的用户，仍在继续寻找……"));
    }

    // The first Playing tick applies the saved position once and fills in the status, time and
    // bars.
    void playingTickShowsTheStateAndResumesOnce()
    {
        MainWindowFixture f;
        loadEpisode(f);
        f.player->state = PlayerControl::Playing;
        f.player->pos = 0;
        f.player->length = 1200;
        // rate is the download rate shown while buffering; progress is in thousandths of the
        // media, as 500 filling half the bar shows below.
        f.player->rate = 40;
        f.player->progress = 500;
        f.player->bitRate = 800;
        f.state().ResumePosition = 300;
        f.state().ResumeApplied = 0;
        StatusMonitor &monitor = f.window->statusMonitor();
        monitor.Timer1_Timer();
        // ResumeApplied 0 with ResumePosition 300 gives one seek to 300, after which ResumeApplied
        // is 1.
        QCOMPARE(f.player->calls, QStringList{"seek:300"});
        QCOMPARE(f.state().ResumeApplied, 1);
        QCOMPARE(f.state().ResumePosition, 300);
        QCOMPARE(f.w().zhun->text(), QString("播放中(800 Kbps)  如播放卡，先暂停1-2分钟，等等更流畅"));
        QCOMPARE(f.w().bo_but[0]->toolTip(), QString("暂停"));
        QVERIFY(!f.w().bo_ad->isVisible());
        // The fake's position is now 300, shown against a length of 1200 s as 05:00 / 20:00.
        QCOMPARE(f.w().times->text(), QString("05:00 / 20:00"));
        QCOMPARE(f.w().gunt1->toolTip(), QString("05:00"));
        const int track = f.w().gunt->width() - f.w().gunt1->width();
        // The thumb moves over the bar's width less its own: at 300 of 1200 s it sits a quarter of
        // the track in.
        QCOMPARE(f.w().gunt1->x(), int(300.0 / 1200 * track));
        // Progress 500 of 1000 fills half the seek bar's width.
        QCOMPARE(f.w().huan->geometry(), QRect(0, 0, f.w().gunt->width() / 2, f.w().huan->height()));
        // The time label is right-aligned 13 px from the player area's edge.
        QCOMPARE(f.w().times->x(), f.w().qvod->width() - f.w().times->width() - 13);

        f.player->pos = 100;   // the user sought back: no second resume seek
        monitor.Timer1_Timer();
        QCOMPARE(f.player->calls, QStringList{"seek:300"});
        // Once applied, the resume position follows the played position, so a later reopen starts
        // where the user left off.
        QCOMPARE(f.state().ResumePosition, 100);
        QCOMPARE(f.state().CurrentPosition, 100);
    }

    // Ticks in a state other than Playing keep the placeholder over the player, which stays in
    // place under it.
    void notPlayingTicksShowThePlaceholder()
    {
        MainWindowFixture f;
        loadEpisode(f);
        f.window->titleBar().npc_Click(9);
        f.player->state = PlayerControl::Buffering;
        f.player->rate = 37;
        f.window->statusMonitor().Timer1_Timer();
        // While buffering, the strip shows the download rate, 37 here.
        QCOMPARE(f.w().zhun->text(), QString("正在缓冲 (37Kbps/S)   如播放卡，先暂停1-2分钟，等等更流畅"));
        QVERIFY(f.w().bo_ad->isVisible());
        QVERIFY(f.player->widget()->geometry().intersects(f.w().bo_ad->geometry()));   // covered, not removed
        // The buffered bar is pushed off to the left when not playing.
        QVERIFY(f.w().huan->x() < 0);
    }

    // The next episode's lookup starts only when progress is past 601 thousandths.
    void preparationStartsAbove601Thousandths()
    {
        MainWindowFixture f;
        loadEpisode(f);
        // The lookup address comes from the episode key "12-1-5-abc": id 12 and v1 5, as the
        // expected request shows.
        f.fake.fetcher.replies.insert(ServiceBaseUrl() + "h.asp?id=12&v=0&v1=5", "第6集$http://h/6.mp4");
        f.player->state = PlayerControl::Playing;
        f.player->length = 600;
        f.player->pos = 10;
        f.player->progress = 601;
        StatusMonitor &monitor = f.window->statusMonitor();
        monitor.Timer1_Timer();
        // At exactly 601 no lookup is made.
        QVERIFY(f.fake.fetcher.requested.isEmpty());

        f.player->progress = 602;
        monitor.Timer1_Timer();
        QCOMPARE(f.fake.fetcher.requested, QStringList{ServiceBaseUrl() + "h.asp?id=12&v=0&v1=5"});
        // The answer splits at '$' into the next episode's name and media; the media becomes
        // NextMediaUrl and a razeri link is built from the escaped media and name, the key's last
        // field abc, item 12, kind 1 and episode 6.
        QCOMPARE(f.state().NextMediaUrl, QString("http://h/6.mp4"));
        QCOMPARE(f.state().NextEpisodeLink, QString("razeri://qvod&&&http%3A//h/6.mp4&&&abc&&&%u7B2C6%u96C6&&&12&&&1&&&6"));
        // Nothing has been preloaded yet; that happens on a later tick.
        QCOMPARE(f.state().NextPrepStarted, 0);

        monitor.Timer1_Timer();   // now the media is known: buffer it ahead, once
        monitor.Timer1_Timer();
        // Two further ticks give a single preload of the known media.
        QCOMPARE(f.player->calls.filter("preload:"), QStringList{"preload:http://h/6.mp4"});
        QCOMPARE(f.state().NextPrepStarted, 1);
        QVERIFY(f.fake.tray.balloons.contains(Balloon + "开始缓冲下一集！"));
        // No second lookup once the answer is in.
        QCOMPARE(f.fake.fetcher.requested.size(), 1);
    }

    // A portal that takes its time: the ticks go on without asking it again, its answer lands
    // when it comes, and an answer for an episode that no longer plays is dropped.
    void slowPortalIsNotAskedAgainWhileItAnswers()
    {
        MainWindowFixture f;
        loadEpisode(f);
        f.fake.fetcher.replies.insert(ServiceBaseUrl() + "h.asp?id=12&v=0&v1=5", "第6集$http://h/6.mp4");
        // The fake fetcher keeps its answers until releaseAnswers, like a slow portal.
        f.fake.fetcher.holdAnswers = true;
        f.player->state = PlayerControl::Playing;
        f.player->length = 600;
        f.player->pos = 10;
        f.player->progress = 700;
        StatusMonitor &monitor = f.window->statusMonitor();
        for (int tick = 0; tick < 5; ++tick)
            monitor.Timer1_Timer();
        // Five ticks past the threshold, yet one request: a lookup under way is not repeated.
        QCOMPARE(f.fake.fetcher.requested.size(), 1);
        QCOMPARE(f.state().NextMediaUrl, QString("0"));
        f.fake.fetcher.releaseAnswers();
        // Released, the answer fills in the next media at once.
        QCOMPARE(f.state().NextMediaUrl, QString("http://h/6.mp4"));
        monitor.Timer1_Timer();
        QCOMPARE(f.player->calls.filter("preload:"), QStringList{"preload:http://h/6.mp4"});

        // Another episode started while the portal was answering for the one before.
        loadEpisode(f, "13-1-1-def");
        f.fake.fetcher.replies.insert(ServiceBaseUrl() + "h.asp?id=13&v=0&v1=1", "第2集$http://h/13-2.mp4");
        // A lookup for episode 13 is started, then episode 14 takes over before its answer is
        // released.
        f.window->continuation().NextEpisodeLookup();
        loadEpisode(f, "14-1-1-ghi");
        f.fake.fetcher.releaseAnswers();
        // The answer for 13 must not land on 14, so both next fields stay "0".
        QCOMPARE(f.state().NextMediaUrl, QString("0"));
        QCOMPARE(f.state().NextEpisodeLink, QString("0"));
        f.window->continuation().NextEpisodeLookup();
        // A new lookup then asks for 14.
        QCOMPARE(f.fake.fetcher.requested.last(), ServiceBaseUrl() + "h.asp?id=14&v=0&v1=1");
    }

    void failedLookupShowsABalloonAndRetriesOnTheThirdMinute()
    {
        MainWindowFixture f;
        loadEpisode(f);
        // "1\n" is not taken as an answer: the link becomes "3", the mark of a failed lookup, a
        // balloon tells of it and the retry timer starts.
        f.fake.fetcher.answer = [](const QString &) { return QString("1\n"); };
        Continuation &next = f.window->continuation();
        next.NextEpisodeLookup();
        QCOMPARE(f.state().NextEpisodeLink, QString("3"));
        QCOMPARE(f.state().NextMediaUrl, QString("0"));
        QCOMPARE(f.fake.tray.balloons, QStringList{Balloon + "读取下一集数据出错，稍后将重新读取！"});
        QVERIFY(f.w().Timer4->isActive());

        f.fake.fetcher.answer = [](const QString &) { return QString("1"); };
        // The retry timer asks again only on its third tick; the first two make no request.
        next.Timer4_Timer();
        next.Timer4_Timer();
        QCOMPARE(f.fake.fetcher.requested.size(), 1);
        // A started preparation is reset by the retry.
        f.state().NextPrepStarted = 1;
        next.Timer4_Timer();
        QCOMPARE(f.fake.fetcher.requested.size(), 2);
        QVERIFY(!f.w().Timer4->isActive());
        // The retry's answer "1" marks the last episode; the timer stops and its count is back to
        // 0.
        QCOMPARE(f.state().NextEpisodeLink, QString("1"));
        QCOMPARE(f.state().NextPrepStarted, 0);
        QCOMPARE(next.retryTicks(), 0);
    }

    // A portal that keeps failing is asked again at each tick, but the balloon tells of it once
    // for the run of failures; after an answer, a new failure is told again.
    void aPortalThatKeepsFailingIsToldOfOnce()
    {
        MainWindowFixture f;
        loadEpisode(f);
        // An empty answer counts as a failure at each tick.
        f.fake.fetcher.answer = [](const QString &) { return QString(); };
        f.player->state = PlayerControl::Playing;
        f.player->length = 600;
        f.player->pos = 10;
        f.player->progress = 700;
        StatusMonitor &monitor = f.window->statusMonitor();
        for (int tick = 0; tick < 6; ++tick)
            monitor.Timer1_Timer();
        // Progress 700 is past the threshold, so each of the six ticks asks again.
        QCOMPARE(f.fake.fetcher.requested.size(), 6);
        const QStringList once{Balloon + "读取下一集数据出错，稍后将重新读取！"};
        QCOMPARE(f.fake.tray.balloons.filter("读取下一集"), once);

        // "0" is a good answer and ends the run of failures.
        f.fake.fetcher.answer = [](const QString &) { return QString("0"); };
        monitor.Timer1_Timer();
        QCOMPARE(f.state().NextEpisodeLink, QString("0"));
        // "<html>" fails again and starts a new run, told by one more balloon over two ticks.
        f.fake.fetcher.answer = [](const QString &) { return QString("<html>"); };
        monitor.Timer1_Timer();
        monitor.Timer1_Timer();
        QCOMPARE(f.fake.tray.balloons.filter("读取下一集"), once + once);
        QCOMPARE(f.state().NextEpisodeLink, QString("3"));
        QVERIFY(f.w().Timer4->isActive());
    }

    void lookupSwitchedOffOrNoEpisode()
    {
        // s_h=1 in the config switches the lookup off, and a stale "3" is cleared to "0".
        MainWindowFixture f("[S_q]\r\ns_h=1\r\n");
        loadEpisode(f);
        f.state().NextEpisodeLink = "3";
        f.window->continuation().NextEpisodeLookup();
        QCOMPARE(f.state().NextEpisodeLink, QString("0"));
        MainWindowFixture local;
        // EpisodeKey "0" means no episode, so no lookup is made.
        local.state().EpisodeKey = "0";
        local.window->continuation().NextEpisodeLookup();
        QVERIFY(local.fake.fetcher.requested.isEmpty());
    }

    void endOfMediaArmsTheEndTimerAndSaysWhatComes_data()
    {
        // config sets s_pao; armed arms the shutdown; next is the known next link; balloons and
        // status are what the end tick must leave.
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QStringList>("balloons");
        QTest::addColumn<QString>("status");
        QTest::newRow("next episode known") << QByteArray("[S_q]\r\ns_pao=2\r\n") << false << "razeri://qvod&&&x"
                                            << QStringList{Balloon + "正在准备播放下一集！"} << "播放中(0 Kbps)";
        // An armed shutdown gives the shutdown balloon instead of the next episode's.
        QTest::newRow("shutdown armed") << QByteArray("[S_q]\r\ns_pao=2\r\n") << true << "1"
                                        << QStringList{Balloon + "即将播放完毕，正准备自动关机！"} << "播放中(0 Kbps)";
        // Next link "1", the last episode, brings no balloon.
        QTest::newRow("no next episode") << QByteArray("[S_q]\r\ns_pao=2\r\n") << false << "1" << QStringList{}
                                         << "播放中(0 Kbps)";
        // With s_pao=1 the end tick returns before writing the status, so the text set below
        // stays.
        QTest::newRow("balloons off ends the tick") << QByteArray("[S_q]\r\ns_pao=1\r\n") << false << "razeri://x"
                                                    << QStringList{} << "before";
    }
    void endOfMediaArmsTheEndTimerAndSaysWhatComes()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, armed);
        QFETCH(QString, next);
        QFETCH(QStringList, balloons);
        QFETCH(QString, status);
        MainWindowFixture f(config);
        loadEpisode(f);
        if (armed)
            f.window->menus().kaiqi->trigger();
        f.state().NextEpisodeLink = next;
        f.state().NextMediaUrl = "1";
        f.player->state = PlayerControl::Playing;
        f.player->length = 100;
        // 99 of 100 s is the end for the tick, which starts the end timer Timer2.
        f.player->pos = 99;
        f.w().zhun->setText("before");
        f.window->statusMonitor().Timer1_Timer();
        QVERIFY(f.w().Timer2->isActive());
        QCOMPARE(f.fake.tray.balloons, balloons);
        QCOMPARE(f.w().zhun->text(), status);
        // The position reached is saved.
        QCOMPARE(f.state().CurrentPosition, 99);
    }

    void endTimerKeepsItsCountWhileTheEndIsSeenAgain()
    {
        MainWindowFixture f;
        loadEpisode(f);
        f.player->state = PlayerControl::Playing;
        f.player->length = 100;
        f.player->pos = 99;
        f.window->statusMonitor().Timer1_Timer();
        // Waits so that a Timer2 restarted by the second tick would show its full interval again.
        QTest::qWait(600);
        f.window->statusMonitor().Timer1_Timer();
        QVERIFY(f.w().Timer2->isActive());
        // A remaining time below 1600 ms shows the timer kept counting from its first start rather
        // than being set back.
        QVERIFY2(f.w().Timer2->remainingTime() < 1600, qPrintable(QString::number(f.w().Timer2->remainingTime())));
    }

    // With the length still unknown (0), position 0 is not taken as the end; once the position
    // moves, the end timer starts.
    void unknownLengthAtTheStartIsNoEnd()
    {
        MainWindowFixture f;
        loadEpisode(f);
        f.player->state = PlayerControl::Connecting;
        f.window->statusMonitor().Timer1_Timer();
        QVERIFY(!f.w().Timer2->isActive());
        f.player->pos = 1;
        f.window->statusMonitor().Timer1_Timer();
        QVERIFY(f.w().Timer2->isActive());
    }

    // Seven stalled ticks only show the connecting text; the eighth stops and replays once, and
    // further stalls do nothing more.
    void eightStalledTicksReconnectOncePerRun()
    {
        MainWindowFixture f;
        loadEpisode(f);
        f.player->state = PlayerControl::Connecting;
        StatusMonitor &monitor = f.window->statusMonitor();
        for (int i = 0; i < 7; ++i)
            monitor.Timer1_Timer();
        QVERIFY(f.player->calls.isEmpty());
        QCOMPARE(f.w().zhun->text(), QString("正在连接 (0KB/S)  请等待大约30秒，即可观看"));
        monitor.Timer1_Timer();
        QCOMPARE(f.player->calls, QStringList({"stop", "play"}));
        // Marks that the one reconnect has been made.
        QVERIFY(monitor.reconnectDone());
        f.player->state = PlayerControl::Connecting;
        for (int i = 0; i < 20; ++i)
            monitor.Timer1_Timer();
        QCOMPARE(f.player->calls, QStringList({"stop", "play"}));
    }

    // A download rate above 0 means data arrives, so the stall count never grows.
    void stalledTicksCountOnlyWithoutData()
    {
        MainWindowFixture f;
        loadEpisode(f);
        f.player->state = PlayerControl::Connecting;
        f.player->rate = 3;
        for (int i = 0; i < 10; ++i)
            f.window->statusMonitor().Timer1_Timer();
        QVERIFY(f.player->calls.isEmpty());
        QCOMPARE(f.state().StallTicks, 0);
    }

    void endOfPlayback_data()
    {
        // next is NextEpisodeLink at the end; sentinel says whether the web-play view gets
        // SentinelUrl(); statusTimerRuns whether Timer1 stays on; notice whether next_s shows.
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("sentinel");
        QTest::addColumn<bool>("statusTimerRuns");
        QTest::addColumn<bool>("notice");
        // A known link hands over the sentinel, stops the status timer and shows the next-episode
        // notice.
        QTest::newRow("link") << "razeri://qvod&&&u&&&t&&&n&&&12&&&1&&&6" << true << false << true;
        // A failed lookup ("3") also hands over the sentinel but keeps the status timer.
        QTest::newRow("lookup failed") << "3" << true << true << false;
        QTest::newRow("last episode") << "1" << false << true << false;
        QTest::newRow("not known") << "0" << false << true << false;
        QTest::newRow("empty") << "" << false << true << false;
    }
    void endOfPlayback()
    {
        QFETCH(QString, next);
        QFETCH(bool, sentinel);
        QFETCH(bool, statusTimerRuns);
        QFETCH(bool, notice);
        MainWindowFixture f;
        loadEpisode(f);
        f.window->titleBar().npc_Click(9);
        f.state().NextEpisodeLink = next;
        QStringList handedOver;
        recordWebPlayNavigations(f, handedOver);
        f.w().Timer1->start();
        f.w().Timer2->start();
        // The end timer's tick is called directly with both timers running.
        f.window->continuation().Timer2_Timer();
        QVERIFY(!f.w().Timer2->isActive());
        QCOMPARE(f.w().zhun->text(), QString("播放完毕"));
        // After the end both positions are set to 1, not 0.
        QCOMPARE(f.state().CurrentPosition, 1);
        QCOMPARE(f.state().ResumePosition, 1);
        QCOMPARE(handedOver, sentinel ? QStringList{SentinelUrl()} : QStringList());
        QCOMPARE(f.w().Timer1->isActive(), statusTimerRuns);
        QCOMPARE(f.w().next_s->isVisible(), notice);
        // No shutdown was armed, so no power-off is asked for.
        QCOMPARE(f.fake.power.requests, 0);
    }

    void pendingEndAndRetryNeverReachTheNextItem_data()
    {
        // How the user starts something else before the pending end acts.
        QTest::addColumn<QString>("start");
        QTest::newRow("episode link") << "episode";
        QTest::newRow("history entry") << "history";
        QTest::newRow("local file") << "file";
        QTest::newRow("stop button") << "stop";
    }
    void pendingEndAndRetryNeverReachTheNextItem()
    {
        // A film ends (no next episode) and a lookup retry is pending; the user then starts
        // something else before the end timer's tick: neither timer may act on it.
        QFETCH(QString, start);
        MainWindowFixture f;
        loadEpisode(f);
        f.state().NextEpisodeLink = "1";
        // The player reports the end at 99 of 100 with "1" as the next link, so the tick arms
        // Timer2.
        f.player->state = PlayerControl::Ended;
        f.player->length = 100;
        f.player->pos = 99;
        f.window->statusMonitor().Timer1_Timer();
        QVERIFY(f.w().Timer2->isActive());
        // A lookup retry and the notice are pending as well.
        f.w().Timer4->start();
        f.w().next_s->show();

        const QString clip = f.home.file("clip.mp4");
        f.home.write("clip.mp4", "x");
        f.home.write("date.dat", "77|%u5927|%u7B2C2%u96C6|http%3A//h/qvod/b2.mp4|1|2|300\r\n");
        // View 1 receives an episode link for item 77, as a click there would give.
        if (start == "episode")
            f.view(1)->navigate("razeri://qvod&&&http%3A//h/qvod/b2.mp4&&&%u5927&&&%u7B2C2%u96C6"
                                                   "&&&77&&&1&&&2/");
        else if (start == "history")
            f.view(3)->navigate("open://1/");
        else if (start == "file") {
            // The file dialog hands back the clip written above.
            f.fake.dialogs.fileToChoose = clip;
            f.window->transport().bo_but_Click(4);
        } else
            f.window->transport().bo_but_Click(1);
        // Whatever starts, both timers stop and the notice hides; only stop also leaves the status
        // timer off.
        QVERIFY(!f.w().Timer2->isActive());
        QVERIFY(!f.w().Timer4->isActive());
        QVERIFY(!f.w().next_s->isVisible());
        QCOMPARE(f.w().Timer1->isActive(), start != "stop");
        if (start != "episode")
            return;

        // The new episode plays and its next one becomes known; the old end never hands over.
        f.w().Timer1->stop();
        const QString media = f.player->media;
        f.player->state = PlayerControl::Playing;
        f.player->pos = 5;
        // The new episode's next link is known, so a stale end would have something to hand over.
        f.state().NextEpisodeLink = "razeri://qvod&&&http%3A//h/qvod/b3.mp4&&&%u5927&&&x&&&77&&&1&&&3";
        QStringList handedOver;
        recordWebPlayNavigations(f, handedOver);
        // Waits out a full Timer2 interval with the event loop running.
        QTest::qWait(f.w().Timer2->interval() + 300);
        QVERIFY(handedOver.isEmpty());
        QCOMPARE(f.player->media, media);
        // The new episode's resume position is not touched by the old end.
        QCOMPARE(f.state().ResumePosition, 0);
    }

    void endIsHandledOnceWithOneTextAndThePlayButton_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<int>("sentinels");
        // "1" hands nothing over; "3" hands the sentinel over once.
        QTest::newRow("last episode") << "1" << 0;
        QTest::newRow("lookup failed") << "3" << 1;
    }
    void endIsHandledOnceWithOneTextAndThePlayButton()
    {
        // The player stays at the end of the media (state 6) while the status timer keeps
        // running: the end is handled once, says one thing, and the button offers to play.
        QFETCH(QString, next);
        QFETCH(int, sentinels);
        MainWindowFixture f;
        loadEpisode(f);
        f.window->titleBar().npc_Click(9);
        f.state().NextEpisodeLink = next;
        f.state().NextMediaUrl = "1";
        QStringList handedOver;
        recordWebPlayNavigations(f, handedOver);
        f.player->state = PlayerControl::Playing;
        f.player->length = 100;
        f.player->pos = 90;
        // At 90 of 100 the media still plays.
        f.window->statusMonitor().Timer1_Timer();
        QCOMPARE(f.w().bo_but[0]->toolTip(), QString("暂停"));

        f.player->state = PlayerControl::Ended;
        f.player->pos = 99;
        QStringList texts;
        int endTicks = 0;
        for (int second = 0; second < 8; ++second) {   // the two timers, as they would tick
            f.window->statusMonitor().Timer1_Timer();
            texts << f.w().zhun->text();
            // Timer2 is ticked on odd seconds only while active, so endTicks counts how often the
            // end work ran.
            if (second % 2 == 1 && f.w().Timer2->isActive()) {
                ++endTicks;
                f.window->continuation().Timer2_Timer();
                texts << f.w().zhun->text();
            }
        }
        QCOMPARE(endTicks, 1);
        QCOMPARE(handedOver.size(), sentinels);
        texts.removeDuplicates();
        // Every text seen over the eight seconds is the same single end text.
        QCOMPARE(texts, QStringList{"播放完毕"});
        QCOMPARE(f.w().bo_but[0]->toolTip(), QString("播放"));
        // Picture 2 is the play button's face at the end.
        QCOMPARE(f.window->transport().picture(0), 2);
        QVERIFY(f.w().bo_ad->isVisible());

        // Played again from further back, the media ends again.
        f.player->state = PlayerControl::Playing;
        f.player->pos = 50;
        f.window->statusMonitor().Timer1_Timer();
        // Moving back from the end stops the pending end timer; reaching 99 arms it again.
        QVERIFY(!f.w().Timer2->isActive());
        f.player->pos = 99;
        f.window->statusMonitor().Timer1_Timer();
        QVERIFY(f.w().Timer2->isActive());
    }

    void endReportedByTheEngineIsHandledAtOnceInOrder_data()
    {
        // Each hand-over is recorded as the URL, " after " and the balloons shown until then.
        QTest::addColumn<bool>("armed");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QStringList>("handedOver");   // each with the balloons shown before it
        QTest::addColumn<bool>("statusTimerRuns");
        // The number of power-off requests.
        QTest::addColumn<int>("powerOffs");
        const QString link = "razeri://qvod&&&u&&&t&&&n&&&12&&&1&&&6";
        QTest::newRow("next episode known") << false << link
                                            << QStringList{SentinelUrl() + " after " + Balloon + "正在准备播放下一集！"}
                                            << false << 0;
        QTest::newRow("lookup failed") << false << "3" << QStringList{SentinelUrl() + " after "} << true << 0;
        QTest::newRow("last episode") << false << "1" << QStringList{} << true << 0;
        // An armed shutdown hands nothing over, powers off once and stops the status timer.
        QTest::newRow("shutdown armed") << true << link << QStringList{} << false << 1;
    }
    void endReportedByTheEngineIsHandledAtOnceInOrder()
    {
        // The engine tells the end as it happens: the status tick's end work and the
        // end-of-playback work run at once, in their order, with no timer left to act again.
        QFETCH(bool, armed);
        QFETCH(QString, next);
        QFETCH(QStringList, handedOver);
        QFETCH(bool, statusTimerRuns);
        QFETCH(int, powerOffs);
        // s_pao=2 lets the balloons show.
        MainWindowFixture f("[S_q]\r\ns_pao=2\r\n");
        loadEpisode(f);
        f.window->titleBar().npc_Click(9);
        if (armed)
            f.window->menus().kaiqi->trigger();
        f.state().NextEpisodeLink = next;
        f.state().NextMediaUrl = "1";
        QStringList seen;
        f.view(2)->setBeforeNavigate([&](const QString &url) {
            // Records the balloons shown before each hand-over, which shows the balloon came
            // first.
            seen << url + " after " + f.fake.tray.balloons.join(',');
            return true;
        });
        f.player->state = PlayerControl::Playing;
        f.player->length = 100;
        // 97 of 100 is not yet the end for the tick, so Timer2 stays off.
        f.player->pos = 97;
        f.window->statusMonitor().Timer1_Timer();
        QVERIFY(!f.w().Timer2->isActive());
        // Restarted so the end work can be seen stopping it or not.
        f.w().Timer1->start();

        f.player->state = PlayerControl::Ended;
        f.player->pos = 100;
        emit f.player->mediaEnded();
        // Lets any queued handling of the signal run.
        QCoreApplication::processEvents();
        QCOMPARE(seen, handedOver);
        QCOMPARE(f.fake.power.requests, powerOffs);
        QVERIFY(!f.w().Timer2->isActive());
        QCOMPARE(f.w().Timer1->isActive(), statusTimerRuns);
        QCOMPARE(f.w().zhun->text(), QString("播放完毕"));
        // An armed shutdown leaves the position at the end; otherwise it is set back to 1.
        QCOMPARE(f.state().CurrentPosition, armed ? 100 : 1);
        QVERIFY(f.w().bo_ad->isVisible());

        // Told again, or seen again by later ticks, the end is not handled again.
        const QStringList balloons = f.fake.tray.balloons;
        emit f.player->mediaEnded();
        QCoreApplication::processEvents();
        for (int second = 0; second < 3; ++second)
            f.window->statusMonitor().Timer1_Timer();
        QVERIFY(!f.w().Timer2->isActive());
        QCOMPARE(seen, handedOver);
        QCOMPARE(f.fake.tray.balloons, balloons);
        QCOMPARE(f.fake.power.requests, powerOffs);
    }

    void engineEndCutsTheEndTimerShortOnce()
    {
        // The tick saw the last seconds and armed the end-of-playback timer; the engine's end
        // does its work now, and the timer never ticks after it.
        MainWindowFixture f;
        loadEpisode(f);
        f.state().NextEpisodeLink = "3";
        QStringList seen;
        recordWebPlayNavigations(f, seen);
        f.player->state = PlayerControl::Playing;
        f.player->length = 100;
        f.player->pos = 99;
        f.window->statusMonitor().Timer1_Timer();
        QVERIFY(f.w().Timer2->isActive());
        // The engine's end while Timer2 is pending hands over now and stops Timer2.
        emit f.player->mediaEnded();
        QCoreApplication::processEvents();
        QCOMPARE(seen, QStringList{SentinelUrl()});
        QVERIFY(!f.w().Timer2->isActive());
        // Waits past Timer2's interval to show it never fires.
        QTest::qWait(f.w().Timer2->interval() + 300);
        QCOMPARE(seen, QStringList{SentinelUrl()});
    }

    void engineEndShortOfTheLengthOrWithoutMediaIsNoEnd()
    {
        // A stream that broke off half-way, or a report after the media was taken away.
        MainWindowFixture f;
        loadEpisode(f);
        f.state().NextEpisodeLink = "3";
        QStringList seen;
        recordWebPlayNavigations(f, seen);
        f.player->state = PlayerControl::Ended;
        f.player->length = 100;
        // A report at 50 of 100 is not an end: no timer, and the position is simply recorded.
        f.player->pos = 50;
        emit f.player->mediaEnded();
        QCoreApplication::processEvents();
        QVERIFY(!f.w().Timer2->isActive());
        QCOMPARE(f.state().CurrentPosition, 50);
        // With the media gone, even a report at full length is ignored.
        f.player->media.clear();
        f.player->pos = 100;
        emit f.player->mediaEnded();
        QCoreApplication::processEvents();
        QVERIFY(seen.isEmpty());
        QVERIFY(!f.w().Timer2->isActive());
        QCOMPARE(f.state().CurrentPosition, 50);
    }

    void finishedItemReopensFromTheBeginning_data()
    {
        // local picks the history; saved is the stored position, length the media length, seeks
        // the expected seeks on reopening.
        QTest::addColumn<bool>("local");
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("seeks");
        QTest::newRow("local file at its length") << true << 100 << 100 << QStringList{};
        QTest::newRow("episode at its length") << false << 100 << 100 << QStringList{};
        // 5 s before the end counts as finished, while 6 s before resumes.
        QTest::newRow("5 s before the end") << true << 95 << 100 << QStringList{};
        QTest::newRow("past the end") << false << 130 << 100 << QStringList{};
        QTest::newRow("6 s before the end resumes") << true << 94 << 100 << QStringList{"seek:94"};
        // Length 0, still unknown, always resumes.
        QTest::newRow("length unknown resumes") << false << 300 << 0 << QStringList{"seek:300"};
    }
    void finishedItemReopensFromTheBeginning()
    {
        QFETCH(bool, local);
        QFETCH(int, saved);
        QFETCH(int, length);
        QFETCH(QStringList, seeks);
        MainWindowFixture f;
        const QString clip = f.home.file("clip.mp4");
        f.home.write("clip.mp4", "x");
        // The saved position is the last field of each record.
        const QByteArray network = "12|%u5927|%u7B2C5%u96C6|http%3A//h/qvod/a.mp4|1|5|" + QByteArray::number(saved) + "\r\n";
        const QByteArray files = "clip.mp4|" + clip.toUtf8() + '|' + QByteArray::number(saved) + "\r\n";
        f.home.write("date.dat", network);
        f.home.write("date_f.dat", files);
        if (local)
            f.window->titleBar().npc_Click(12);   // the local list in view
        f.view(local ? 4 : 3)->navigate("open://1/");
        // The saved position becomes the resume position as it is; whether it is applied is
        // decided on the playing ticks.
        QCOMPARE(f.state().ResumePosition, saved);
        // Stopped so only the two ticks below run.
        f.w().Timer1->stop();
        f.player->calls.clear();
        f.player->state = PlayerControl::Playing;
        f.player->length = length;
        f.player->pos = 0;
        f.window->statusMonitor().Timer1_Timer();
        f.window->statusMonitor().Timer1_Timer();
        QCOMPARE(f.player->calls, seeks);
        QCOMPARE(f.home.read("date.dat"), network);   // the files keep their form
        QCOMPARE(f.home.read("date_f.dat"), files);
    }

    void armedShutdownPowersOffAtTheEndOfAnyMedia()
    {
        MainWindowFixture f;
        // A local file, yet with a next link known, to show the armed shutdown wins over it.
        f.player->media = "/v/local.mp4";
        f.state().NextEpisodeLink = "razeri://qvod&&&x";
        f.window->menus().kaiqi->trigger();
        // Picture 16 marks the shutdown button as armed.
        QCOMPARE(f.window->transport().picture(6), 16);
        QStringList handedOver;
        recordWebPlayNavigations(f, handedOver);
        f.w().Timer1->start();
        f.window->continuation().Timer2_Timer();
        // The end tick asks once for power-off and does nothing else: no hand-over, no balloon,
        // status timer stopped.
        QCOMPARE(f.fake.power.requests, 1);
        QVERIFY(!f.w().Timer1->isActive());
        QVERIFY(handedOver.isEmpty());
        QVERIFY(f.fake.tray.balloons.isEmpty());
    }

    void refusedPowerOffIsSaidInABalloon()
    {
        MainWindowFixture f;
        // The fake refuses power-off with this reason, which the balloon must carry.
        f.fake.power.allowed = false;
        f.fake.power.refusal = "logind says no";
        f.window->continuation().Shutdown(true);
        QCOMPARE(f.fake.tray.balloons, QStringList{Balloon + "无法自动关机：logind says no"});
    }

    void seekBar_data()
    {
        // gesture names the control used; thumb is the thumb's expected x, seek the expected seek
        // in seconds.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("thumb");
        QTest::addColumn<int>("seek");
        // Track of 113 pixels and a thumb of 13: T = 100, a media of 1000 s.
        QTest::newRow("track released") << "track" << 25 << 250;
        // From x 3 on, a thumb drag or a bar press seeks 2 s before the spot: 100 gives 1000 - 2 =
        // 998, 3 gives 30 - 2 = 28, 50 gives 498; a track press at 25 gives 250 with nothing taken
        // off.
        QTest::newRow("thumb at far right") << "thumb" << 100 << 998;
        // At x 2 the spot is 20 s and nothing is taken off.
        QTest::newRow("thumb at 2: no pull-back") << "thumb" << 2 << 20;
        QTest::newRow("thumb at 3: pull-back") << "thumb" << 3 << 28;
        QTest::newRow("progress bar") << "bar" << 50 << 498;
    }
    void seekBar()
    {
        QFETCH(QString, gesture);
        QFETCH(int, thumb);
        QFETCH(int, seek);
        MainWindowFixture f;
        f.w().gunt->resize(113, 7);
        f.player->length = 1000;
        SeekVolumeKeys &bar = f.window->seekVolumeKeys();
        if (gesture == "track") {
            bar.gunt_MouseDown(thumb);
            bar.gunt_MouseUp();
        } else if (gesture == "thumb") {
            // The move is an offset from the thumb's current x.
            bar.gunt1_MouseMove(thumb - f.w().gunt1->x());
            bar.gunt1_MouseUp();
        } else {
            bar.huan_MouseDown(thumb);
            bar.huan_MouseUp();
        }
        QCOMPARE(f.w().gunt1->x(), thumb);
        QCOMPARE(f.player->calls, QStringList{"seek:" + QString::number(seek)});
    }

    void seekRoundsHalvesToEvenAndClampsTheThumb()
    {
        MainWindowFixture f;
        f.w().gunt->resize(113, 7);
        f.player->length = 5;   // 1/2 of 5 s = 2.5 s
        SeekVolumeKeys &bar = f.window->seekVolumeKeys();
        bar.gunt_MouseDown(50);
        bar.gunt_MouseUp();
        // 50 of 100 px is 2.5 s, which rounds half to even to 2.
        QCOMPARE(f.player->calls, QStringList{"seek:2"});
        bar.gunt1_MouseMove(500);
        // The thumb is held between 0 and the 100 px track.
        QCOMPARE(f.w().gunt1->x(), 100);
        bar.gunt1_MouseMove(-500);
        QCOMPARE(f.w().gunt1->x(), 0);
    }

    void volumeBar()
    {
        MainWindowFixture f;
        f.window->transport().bo_but_Click(2);   // muted
        SeekVolumeKeys &bar = f.window->seekVolumeKeys();
        const int range = f.w().yin->width() - f.w().bo_v->width();   // 57
        bar.yin_MouseDown(30);
        QCOMPARE(f.w().bo_v->x(), 30);
        QCOMPARE(f.w().bo_y->width(), 30);
        // 30 of 57 px is 52.6 %, truncated to 52.
        QCOMPARE(f.player->vol, int(30.0 / range * 100));
        QCOMPARE(f.w().zhun->text(), "音量：" + QString::number(f.player->vol) + "%");
        // Moving the volume also ends the mute.
        QVERIFY(!f.player->muted);
        QCOMPARE(f.w().bo_but[2]->toolTip(), QString("静音"));

        // Beyond the bar, the thumb stops at the range's end and the volume at 100.
        bar.yin_MouseDown(500);
        QCOMPARE(f.w().bo_v->x(), range);
        QCOMPARE(f.player->vol, 100);

        f.window->transport().bo_but_Click(2);
        bar.bo_v_MouseMove(10);   // beyond the end: the thumb stays, the sound comes back
        QCOMPARE(f.w().bo_v->x(), range);
        QVERIFY(!f.player->muted);
        // Back by the whole range gives 0, shown in the thumb's tooltip.
        bar.bo_v_MouseMove(-range);
        QCOMPARE(f.w().bo_v->x(), 0);
        QCOMPARE(f.player->vol, 0);
        QCOMPARE(f.w().bo_v->toolTip(), QString("0"));
    }

    void keysWorkOnlyWhileThePlayerAreaShows()
    {
        MainWindowFixture f;
        f.player->media = "a.mp4";
        f.player->pos = 50;
        SeekVolumeKeys &keys = f.window->seekVolumeKeys();
        // The player tab is not shown yet, so keys are refused.
        QVERIFY(!keys.keyPressed(SeekVolumeKeys::LeftKey));
        QCOMPARE(f.player->pos, 50);

        f.window->titleBar().npc_Click(9);
        f.w().Timer1->stop();
        // Keys other than the arrows and space are refused.
        QVERIFY(!keys.keyPressed('A'));
        QVERIFY(keys.keyPressed(SeekVolumeKeys::LeftKey));
        // Left goes back 10 s, and never below 0.
        QCOMPARE(f.player->pos, 40);
        f.player->pos = 5;
        keys.keyPressed(SeekVolumeKeys::LeftKey);
        QCOMPARE(f.player->pos, 0);
        keys.keyPressed(SeekVolumeKeys::RightKey);   // at 0 nothing seeks
        QCOMPARE(f.player->pos, 0);
        f.player->length = 100;
        f.player->pos = 95;
        keys.keyPressed(SeekVolumeKeys::RightKey);
        // Right goes 10 s on but no further than 2 s before the end: 95 + 10 is held at 98.
        QCOMPARE(f.player->pos, 98);
        QCOMPARE(f.w().times->text(), QString("01:38 / 01:40"));

        f.window->transport().bo_but_Click(2);
        f.player->vol = 95;
        keys.keyPressed(SeekVolumeKeys::UpKey);
        // Up stops at 100 and ends the mute; the strip and the thumb follow.
        QCOMPARE(f.player->vol, 100);
        QVERIFY(!f.player->muted);
        QCOMPARE(f.w().zhun->text(), QString("音量：100%"));
        QCOMPARE(f.w().bo_v->x(), f.w().yin->width() - f.w().bo_v->width());
        keys.keyPressed(SeekVolumeKeys::DownKey);
        // Down from 100 gives 90.
        QCOMPARE(f.player->vol, 90);

        f.player->state = PlayerControl::Playing;
        keys.keyPressed(SeekVolumeKeys::SpaceKey);
        QCOMPARE(f.player->calls.last(), QString("play"));
    }

    void playerAreaLayout_data()
    {
        // compact picks the compact mode; hideBar is s_jj, where "2" hides the foot bar in compact
        // mode.
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("hideBar");
        QTest::newRow("normal") << false << "2";
        QTest::newRow("compact, bar hidden") << true << "2";
        QTest::newRow("compact, bar kept") << true << "1";
    }
    void playerAreaLayout()
    {
        QFETCH(bool, compact);
        QFETCH(QString, hideBar);
        MainWindowFixture f(("[S_q]\r\nts=1\r\ns_size=2\r\nh_w=15000\r\nh_h=9000\r\ns_jj=" + hideBar + "\r\n").toUtf8());
        f.window->titleBar().npc_Click(9);
        f.player->vol = 50;
        if (compact)
            f.window->layout().jian_Click();
        f.window->layout().LayoutAll();
        MainWidgets &w = f.w();
        const QRect pic2 = w.Pic2->geometry();
        if (compact)
            QCOMPARE(w.qvod->geometry(), QRect(0, 0, pic2.width() + 1, pic2.height() + 1));
        else
            QCOMPARE(w.qvod->geometry(), QRect(1, 1, pic2.width(), pic2.height()));
        const int qw = w.qvod->width();
        const int qh = w.qvod->height();
        // The foot bar hides only in compact mode with s_jj=2; the 7 px seek bar then sits at the
        // bottom.
        if (compact && hideBar == "2") {
            QVERIFY(!w.bo_foot->isVisible());
            QCOMPARE(w.gunt->geometry(), QRect(0, qh - 7, qw, 7));
        } else {
            QVERIFY(w.bo_foot->isVisible());
            QCOMPARE(w.bo_foot->geometry(), QRect(0, qh - 25, qw, 25));
            QCOMPARE(w.gunt->geometry(), QRect(0, qh - 25 - 7, qw, 7));
        }
        // Stacked from the bottom: foot bar 25 px when shown, seek bar 7 px, status strip 17 px,
        // and the player takes all above.
        QCOMPARE(w.bo_zt->geometry(), QRect(0, w.gunt->y() - 17, qw, 17));
        QCOMPARE(f.player->widget()->geometry(), QRect(0, 0, qw, w.bo_zt->y()));
        QCOMPARE(w.bo_ad->geometry(), f.player->widget()->geometry());
        // The placeholder picture, 130 by 67, is centred on the cover, with next_s 77 px below its
        // top.
        QCOMPARE(w.adp->pos(), QPoint((w.bo_ad->width() - 130) / 2, (w.bo_ad->height() - 67) / 2));
        QCOMPARE(w.next_s->pos(), QPoint(w.adp->x(), w.adp->y() + 77));
        QCOMPARE(w.zhun->pos(), QPoint(13, 0));
        // The status text has the room up to the time label, in compact mode too.
        QCOMPARE(w.zhun->width(), qMax(100, w.times->x() - 26));
        QCOMPARE(w.times->pos(), QPoint(qw - w.times->width() - 13, 0));
        const auto &b = w.bo_but;
        // Buttons 0 and 1 sit at the left, 4 and 3 at the right in 26 px steps; leftwards come the
        // 70 px volume bar 7 px further, then mute, adjust and shutdown.
        QCOMPARE(b[0]->pos(), QPoint(2, 1));
        QCOMPARE(b[1]->pos(), QPoint(28, 1));
        QCOMPARE(b[4]->pos(), QPoint(qw - 26, 1));
        QCOMPARE(b[3]->pos(), QPoint(qw - 52, 1));
        QCOMPARE(w.yin->pos(), QPoint(qw - 52 - 70 - 7, 5));
        QCOMPARE(b[2]->pos(), QPoint(w.yin->x() - 19, 5));
        QCOMPARE(b[5]->pos(), QPoint(b[2]->x() - 32, 1));
        QCOMPARE(b[6]->pos(), QPoint(b[5]->x() - 27, 1));
        // Volume 50 puts the 13 px thumb halfway along 57 px, at 28.
        QCOMPARE(w.bo_v->pos(), QPoint((70 - 13) * 50 / 100, 0));
        QCOMPARE(w.bo_y->geometry(), QRect(4, 5, w.bo_v->x(), 5));
        // The title takes what lies between x 54 and button 6, less 50, centred there, and never
        // below 0 wide.
        const int titleWidth = qMax(0, b[6]->x() - 54 - 50);
        QCOMPARE(w.bo_name->geometry(), QRect((54 + b[6]->x() - titleWidth) / 2, 6, titleWidth, w.bo_name->height()));
    }

    void transportButtonsTakeThePointerAtTheirCentres_data()
    {
        QTest::addColumn<bool>("compact");
        // Width 0 leaves the window's width as it is.
        QTest::addColumn<int>("width");
        QTest::newRow("normal") << false << 1000;
        QTest::newRow("compact") << true << 0;
        QTest::newRow("narrow") << false << 300;
    }
    void transportButtonsTakeThePointerAtTheirCentres()
    {
        // The pointer goes to the window, which hands it to whatever lies there: each button
        // shows its balloon, the mute button toggles and the shutdown button opens its menu.
        QFETCH(bool, compact);
        QFETCH(int, width);
        MainWindowFixture f;
        f.window->titleBar().npc_Click(9);
        // A 40-character title, to show it never runs under the buttons.
        f.w().bo_name->setText(QString(40, QChar(0x5927)));
        if (compact)
            f.window->layout().jian_Click();
        if (width > 0)
            f.window->resize(width, f.window->height());
        f.window->layout().LayoutAll();
        MainWidgets &w = f.w();
        QWindow *window = f.window->windowHandle();
        // Centres are mapped to window coordinates, as the events go to the window.
        const auto centreOf = [&](QWidget *widget) { return widget->mapTo(f.window.get(), widget->rect().center()); };
        for (int i = 0; i < 7; ++i) {
            QTest::mouseMove(window, centreOf(w.bo_foot) - QPoint(0, 40));   // off the bar first
            // P1 is the balloon panel; it must hide before the next button is hovered.
            QTRY_VERIFY(!w.P1->isVisible());
            QTest::mouseMove(window, centreOf(w.bo_but[i]));
            QTRY_VERIFY2(w.P1->isVisible(), qPrintable(QString::number(i)));
            // The balloon shows the hovered button's tooltip text.
            QCOMPARE(w.bo_tip->text(), w.bo_but[i]->toolTip());
        }
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(w.bo_but[2]));
        // The click reached the mute button.
        QCOMPARE(w.bo_but[2]->toolTip(), QString("取消静音"));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(w.bo_but[6]));
        // Button 6 opens the guan menu.
        QTRY_VERIFY(f.window->menus().guan->isVisible());
        f.window->menus().guan->hide();
        for (PictureButton *button : w.bo_but)   // the title has the room between the buttons only
            QVERIFY(!w.bo_name->geometry().intersects(button->geometry()));
    }
};

QTEST_MAIN(TestPlayback)
#include "test_playback.moc"
