// The player as the desktop sees it, on a main window with a scripted player: what the
// media controls are shown, what their commands do, and when the screen is kept on.
#include "MainWindowFixture.h"
#include "platform/PlayerControl.h"
#include "platform/doubles/FakeWebView.h"
#include "playback/TransportBar.h"
#include "shell/PictureButton.h"
#include "system/DesktopPlayback.h"

#include <QLabel>
#include <QTimer>

namespace {

// Media-controls positions and lengths are in microseconds, so one second of player position is
// 1000000; startClip's 90-second length comes back as 90 * Second.
constexpr qint64 Second = 1000000;

// A local clip playing as the transport bar started it.
void startClip(MainWindowFixture &f, bool video = true)
{
    // The scripted player's media, length and video flag are set before transport button 0 is
    // clicked, so that click and the refresh after it both see a loaded clip; refresh pushes the
    // result to the fake media controls straight away.
    f.player->media = "/media/clip.mp4";
    f.player->length = 90;
    f.player->video = video;
    f.w().bo_name->setText("clip.mp4");
    f.window->transport().bo_but_Click(0);
    f.window->desktopPlayback().refresh();
}

} // namespace

// Registers the status enum as a meta-type so QFETCH can carry it as a column of the data-driven
// test below.
Q_DECLARE_METATYPE(MediaControlsState::Status)

class TestDesktopPlayback : public QObject
{
    Q_OBJECT
private slots:
    void nothingLoadedShowsAStoppedPlayerWithoutATrack()
    {
        MainWindowFixture f;
        // A fresh fixture with no media reports Stopped, track 0, an empty title and full volume
        // 1.0.
        const MediaControlsState now = f.fake.mediaControls.now();
        QCOMPARE(now.status, MediaControlsState::Stopped);
        QCOMPARE(now.track, 0);
        QCOMPARE(now.title, QString());
        QCOMPARE(now.volume, 1.0);
        // Commands with nothing loaded do nothing.
        emit f.fake.mediaControls.playRequested();
        emit f.fake.mediaControls.playPauseRequested();
        emit f.fake.mediaControls.stopRequested();
        // The player's call log and the inhibitor's change list are the evidence that the three
        // commands did nothing.
        QVERIFY(!f.player->calls.contains("play"));
        QVERIFY(f.fake.idle.changes.isEmpty());
    }

    // What the desktop is told while the play button and the player disagree for a moment.
    void statusFollowsThePlayButtonThenThePlayer_data()
    {
        // Rows follow one rule: player states Stopping, Stopped, Ended and Ready give Stopped
        // whatever the tooltip says; Connecting gives Playing even with "播放"; otherwise the
        // tooltip decides, "暂停" giving Playing and "播放" giving Paused.
        QTest::addColumn<QString>("playTip");
        QTest::addColumn<int>("playerState");
        QTest::addColumn<MediaControlsState::Status>("status");
        QTest::newRow("playing") << "暂停" << int(PlayerControl::Playing) << MediaControlsState::Playing;
        QTest::newRow("buffering while playing") << "暂停" << int(PlayerControl::Buffering) << MediaControlsState::Playing;
        QTest::newRow("pause asked, player not yet paused") << "播放" << int(PlayerControl::Playing) << MediaControlsState::Paused;
        QTest::newRow("paused") << "播放" << int(PlayerControl::Paused) << MediaControlsState::Paused;
        QTest::newRow("start still connecting") << "播放" << int(PlayerControl::Connecting) << MediaControlsState::Playing;
        QTest::newRow("stopping") << "播放" << int(PlayerControl::Stopping) << MediaControlsState::Stopped;
        QTest::newRow("stopped") << "播放" << int(PlayerControl::Stopped) << MediaControlsState::Stopped;
        QTest::newRow("played to the end, button not yet turned") << "暂停" << int(PlayerControl::Ended) << MediaControlsState::Stopped;
        QTest::newRow("played to the end") << "播放" << int(PlayerControl::Ended) << MediaControlsState::Stopped;
        QTest::newRow("finished") << "播放" << int(PlayerControl::Ready) << MediaControlsState::Stopped;
    }
    void statusFollowsThePlayButtonThenThePlayer()
    {
        QFETCH(QString, playTip);
        QFETCH(int, playerState);
        QFETCH(MediaControlsState::Status, status);
        MainWindowFixture f;
        f.player->media = "/media/clip.mp4";
        f.player->state = playerState;
        // Only button 0's tooltip is set; the code under test reads it as what the play button
        // shows.
        f.w().bo_but[0]->setToolTip(playTip);
        f.window->desktopPlayback().refresh();
        QCOMPARE(f.fake.mediaControls.now().status, status);
        // The screen is held only when the status is Playing and the player itself reports
        // Playing, so the buffering and connecting rows report Playing yet leave the inhibitor
        // off.
        QCOMPARE(f.fake.idle.inhibited, status == MediaControlsState::Playing && playerState == PlayerControl::Playing);
    }

    void playPauseAndStopRunTheTransportBar()
    {
        MainWindowFixture f;
        f.player->media = "/media/clip.mp4";
        f.player->state = PlayerControl::Stopped;
        FakeMediaControls &controls = f.fake.mediaControls;

        // From a stopped player with media loaded, one play-pause starts playback and turns the
        // tooltip to "暂停".
        emit controls.playPauseRequested();
        QCOMPARE(f.w().bo_but[0]->toolTip(), QString("暂停"));
        QCOMPARE(controls.now().status, MediaControlsState::Playing);
        emit controls.playRequested();    // already playing: nothing more
        emit controls.pauseRequested();
        QCOMPARE(f.w().bo_but[0]->toolTip(), QString("播放"));
        QCOMPARE(f.w().zhun->text(), QString("已暂停"));
        QCOMPARE(controls.now().status, MediaControlsState::Paused);
        emit controls.pauseRequested();   // already paused: nothing more
        emit controls.playPauseRequested();
        QCOMPARE(controls.now().status, MediaControlsState::Playing);
        emit controls.stopRequested();
        QCOMPARE(f.w().zhun->text(), QString("已停止"));
        // Stop also halts Timer1 and sets the "已停止" label.
        QVERIFY(!f.w().Timer1->isActive());
        QCOMPARE(controls.now().status, MediaControlsState::Stopped);
        // Repeated play and pause requests add no calls, so the log holds one call per real
        // change: play, pause, play, stop.
        QCOMPARE(f.player->calls, QStringList({"play", "pause", "play", "stop"}));
    }

    // The desktop gets the media's address as an address: a file on the disk as "file://",
    // percent-encoded; network media as they are.
    void theMediaAddressIsAUrl_data()
    {
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("url");
        // Local paths are percent-encoded from UTF-8: the space becomes %20 and "#" becomes %23 so
        // it is not read as a fragment; http addresses pass through unchanged.
        QTest::newRow("file") << "/media/clip.mp4" << "file:///media/clip.mp4";
        QTest::newRow("space and Chinese") << "/media/我的 片/a#1.mp4"
                                           << "file:///media/%E6%88%91%E7%9A%84%20%E7%89%87/a%231.mp4";
        QTest::newRow("http") << "http://127.0.0.1:8431/m/a.mp4" << "http://127.0.0.1:8431/m/a.mp4";
    }
    void theMediaAddressIsAUrl()
    {
        QFETCH(QString, media);
        QFETCH(QString, url);
        MainWindowFixture f;
        // startClip loads a clip first; the media is then swapped and refresh recomputes the url.
        startClip(f);
        f.player->media = media;
        f.window->desktopPlayback().refresh();
        QCOMPARE(f.fake.mediaControls.now().url, url);
    }

    void metadataNamesTheMediaAndANewMediaIsANewTrack()
    {
        MainWindowFixture f;
        startClip(f);
        MediaControlsState now = f.fake.mediaControls.now();
        QCOMPARE(now.title, QString("clip.mp4"));
        QCOMPARE(now.url, QString("file:///media/clip.mp4"));
        QCOMPARE(now.lengthUs, 90 * Second);
        // A loaded clip's track is above 0; refreshing the same media keeps the number, while new
        // media with a new name gives a larger one.
        const int first = now.track;
        QVERIFY(first > 0);
        f.window->desktopPlayback().refresh();
        QCOMPARE(f.fake.mediaControls.now().track, first);

        f.player->media = "http://127.0.0.1:8431/media/b.mp4";
        f.w().bo_name->setText("某剧-第2集");
        f.window->desktopPlayback().refresh();
        now = f.fake.mediaControls.now();
        QCOMPARE(now.title, QString("某剧-第2集"));
        QVERIFY(now.track > first);
    }

    void positionSeekAndVolume()
    {
        MainWindowFixture f;
        startClip(f);
        FakeMediaControls &controls = f.fake.mediaControls;
        // Position is read live from the player: pos 30 reads as 30 * Second with no refresh.
        f.player->pos = 30;
        QCOMPARE(controls.position(), 30 * Second);

        // seekRequested is relative to the current position, 30 + 15 = 45; the next one gives 45 -
        // 60 = -15, which is clamped to 0.
        emit controls.seekRequested(15 * Second);
        QCOMPARE(f.player->pos, 45);
        emit controls.seekRequested(-60 * Second);   // not before the start
        QCOMPARE(f.player->pos, 0);
        // positionRequested is absolute and clamped to the length 90.
        emit controls.positionRequested(200 * Second);   // not past the end
        QCOMPARE(f.player->pos, 90);
        // 12.5 s plus one microsecond lands on 13, so the position is not truncated to whole
        // seconds.
        emit controls.positionRequested(12 * Second + Second / 2 + 1);
        QCOMPARE(f.player->pos, 13);
        // Each seek is echoed to the controls in microseconds with the clamped value, not the
        // requested one.
        QCOMPARE(controls.seeks, QList<qint64>({45 * Second, 0, 90 * Second, 13 * Second}));

        const int thumbBefore = f.w().bo_v->x();
        // Volume 0.0 to 1.0 maps to player volume 0 to 100: 0.25 gives 25, and 3.0 is capped at
        // 100.
        emit controls.volumeRequested(0.25);
        QCOMPARE(f.player->volume(), 25);
        QCOMPARE(controls.now().volume, 0.25);
        QVERIFY(f.w().bo_v->x() < thumbBefore);   // the volume bar shows it
        emit controls.volumeRequested(3.0);
        QCOMPARE(f.player->volume(), 100);
    }

    void nextPlaysTheKnownNextEpisodeThroughThePortalView()
    {
        MainWindowFixture f;
        startClip(f);
        QStringList routed;
        // The hook records every URL view 1 is asked to open and returns true; the test checks
        // only what arrives.
        f.view(1)->setBeforeNavigate([&routed](const QString &url) {
            routed << url;
            return true;
        });
        // "0", "1" and "3" are not taken as a next episode: canGoNext stays false and a direct
        // next() routes nothing.
        for (const QString link : {"0", "1", "3"}) {
            f.state().NextEpisodeLink = link;
            f.window->desktopPlayback().refresh();
            QVERIFY(!f.fake.mediaControls.now().canGoNext);
            f.window->desktopPlayback().next();
        }
        QVERIFY(routed.isEmpty());

        // A full link enables canGoNext, and the desktop's next request sends exactly that link,
        // unchanged, through view 1.
        const QString next = "razeri://qvod&&&http%3A//h/b.mp4&&&abc&&&2&&&12&&&1&&&6";
        f.state().NextEpisodeLink = next;
        f.window->desktopPlayback().refresh();
        QVERIFY(f.fake.mediaControls.now().canGoNext);
        emit f.fake.mediaControls.nextRequested();
        QCOMPARE(routed, QStringList({next}));
    }

    void theScreenStaysOnOnlyWhileAVideoPlays()
    {
        MainWindowFixture f;
        startClip(f);
        FakeIdleInhibitor &idle = f.fake.idle;
        // A started video holds the screen; a pause from the desktop releases it at once.
        QVERIFY(idle.inhibited);
        emit f.fake.mediaControls.pauseRequested();
        QVERIFY(!idle.inhibited);
        f.window->transport().bo_but_Click(0);    // the play button again: the next status tick sees it
        QTRY_VERIFY_WITH_TIMEOUT(idle.inhibited, 3000);
        f.window->transport().bo_but_Click(1);    // stop: released at once
        QVERIFY(!idle.inhibited);
        // Every transition is reported once, in order: held, released, held, released.
        QCOMPARE(idle.changes, QList<bool>({true, false, true, false}));

        MainWindowFixture sound;
        // An audio-only clip plays but never touches the inhibitor.
        startClip(sound, false);
        QCOMPARE(sound.fake.mediaControls.now().status, MediaControlsState::Playing);
        QVERIFY(sound.fake.idle.changes.isEmpty());
    }

    void quitAndRaiseFromTheDesktop()
    {
        MainWindowFixture f;
        startClip(f);
        // Raise shows a hidden window; quit hides it, stops the player and releases the screen
        // hold.
        f.window->hide();
        emit f.fake.mediaControls.raiseRequested();
        QVERIFY(f.window->isVisible());
        emit f.fake.mediaControls.quitRequested();
        QVERIFY(!f.window->isVisible());
        QVERIFY(f.player->calls.contains("stop"));
        QVERIFY(!f.fake.idle.inhibited);
    }
};

// QTEST_MAIN creates a full application object, which the main window's widgets need.
QTEST_MAIN(TestDesktopPlayback)
#include "test_desktop_playback.moc"
