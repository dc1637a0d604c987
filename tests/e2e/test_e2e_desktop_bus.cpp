// The client on its real engines as the desktop's media player, on a private session bus:
// playerctl drives a real playback through MPRIS, and a stand-in screensaver service
// records when the client keeps the screen on.
#include "PortalProcess.h"
#include "RealWindow.h"
#include "app/BA1.h"
#include "core/MainState.h"
#include "platform/PlayerControl.h"
#include "platform/WebView.h"
#include "platform/dbus/MprisService.h"
#include "playback/MediaStart.h"
#include "shell/MainWidgets.h"
#include "web/LinkRouter.h"

#include <QApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>
#include <QtTest>

namespace {

// Runs a desktop tool while the client keeps answering; its output, trimmed.
QString runTool(const QString &program, const QStringList &args)
{
    // The wait polls with QTest::qWaitFor instead of blocking, so this process's event loop keeps
    // running and the client, which lives in the same process, can answer the tool's bus calls
    // while the tool waits for them.
    QProcess run;
    run.start(program, args);
    // After 10 s the tool is killed, and whatever it had printed is still returned; a hung tool
    // then gives a short or empty string, and the caller's comparison fails.
    if (!QTest::qWaitFor([&] { return run.state() == QProcess::NotRunning; }, 10000))
        run.kill();
    return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
}

// playerctl on the client's player.
QString playerctl(const QStringList &args)
{
    // The player name goes before the caller's arguments, so {"position", "2-"} runs as playerctl
    // --player=zorbidud position 2-.
    return runTool("playerctl", QStringList{"--player=zorbidud"} + args);
}

// A method call to the client's MPRIS object from outside (dbus-send); the printed reply.
QString busSend(const QStringList &args)
{
    // With --print-reply, dbus-send waits for the reply and prints it; the caller's method name
    // and typed arguments follow the destination and the object path.
    return runTool("dbus-send", QStringList{"--session", "--print-reply", "--dest=" + MprisService::ServiceName,
                                            MprisService::ObjectPath} + args);
}

// A property of the client's MPRIS object, as dbus-send prints it.
QString busProperty(const QString &interface, const QString &name)
{
    // Properties.Get answers with a variant, which dbus-send prints ending in its type and value,
    // such as "boolean true"; that is why callers match with endsWith.
    return busSend({"org.freedesktop.DBus.Properties.Get", "string:" + interface, "string:" + name});
}

// Root serves two ways: as the interface whose properties are read or set, and, with ".Quit" or
// ".Raise" appended, as the method name sent to the client.
const QString Root = QStringLiteral("org.mpris.MediaPlayer2");

// The stand-in screensaver, and what it received so far.
struct ScreenSaver {
    ScreenSaver()
    {
        process.start(ZORB_FAKE_SCREENSAVER, QStringList());
        // Calling calls() here drains the program's output into heard, so the wait can see the
        // first line.
        ready = QTest::qWaitFor([this] {
            calls();
            return heard.startsWith("ready\n");
        }, 10000);
    }
    ~ScreenSaver()
    {
        process.kill();
        process.waitForFinished();
    }
    // Every Inhibit and UnInhibit so far, in order.
    QStringList calls()
    {
        // readAllStandardOutput returns each byte only once, so the output is collected in heard
        // and the whole text is split again on every call; the list therefore only grows, and its
        // records keep their order.
        heard += QString::fromUtf8(process.readAllStandardOutput());
        QStringList lines = heard.split('\n', Qt::SkipEmptyParts);
        // Dropping "ready" leaves only the records, so with one inhibition the list is just
        // {"inhibit 1"}.
        lines.removeAll("ready");
        return lines;
    }
    QProcess process;
    QString heard;
    bool ready = false;
};

// Counts the PropertiesChanged signals of the client's player, on a connection of its own.
class PropertyWatch : public QObject
{
    Q_OBJECT
public:
    // A second, separately named connection receives the client's signals from the bus as another
    // desktop program would, matched on the client's service name and object path.
    PropertyWatch() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "watch"))
    {
        m_bus.connect(MprisService::ServiceName, MprisService::ObjectPath, "org.freedesktop.DBus.Properties",
                      "PropertiesChanged", this, SLOT(changed(QString, QVariantMap, QStringList)));
    }
    // Each test builds a watch under the same name "watch", so the named connection is released
    // here, and the next watch starts from a fresh one.
    ~PropertyWatch() override { QDBusConnection::disconnectFromBus("watch"); }
    QStringList seen;   // names of the changed properties, one entry per signal, joined by ","

public slots:
    void changed(const QString &, const QVariantMap &properties, const QStringList &)
    {
        // QVariantMap keeps its keys sorted, so a signal carrying Metadata and PlaybackStatus is
        // recorded as "Metadata,PlaybackStatus".
        seen << properties.keys().join(',');
    }

private:
    QDBusConnection m_bus;
};

// The status label together with the numeric play state serves as the failure message of the waits
// for "播放中(", showing where playback stood when a wait ran out.
QString stateText(BA1 &window)
{
    return window.widgets().zhun->text() + " state " + QString::number(window.player()->playState());
}

} // namespace

class TestEndToEndDesktopBus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every test needs a private session bus; without its address, the whole case stops here
        // with the hint.
        QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "run under dbus-run-session");
    }

    void playerctlDrivesALocalClipAndTheScreenStaysOnWhileItPlays()
    {
        ScreenSaver screenSaver;
        QVERIFY(screenSaver.ready);
        PortalProcess portal;
        RealWindow client(portal.baseUrl());
        BA1 &window = client.window();
        QVERIFY(client.real.mediaControls.isRegistered());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Before anything has been played, the client's player already answers, as Stopped.
        QCOMPARE(playerctl({"status"}), QString("Stopped"));

        const QString clip = PortalProcess::firstClip(".mp4");
        QVERIFY(window.mediaStart().playLocalFile(clip, 0, true));
        QTRY_VERIFY2_WITH_TIMEOUT(window.widgets().zhun->text().startsWith("播放中("), qPrintable(stateText(window)), 20000);
        QCOMPARE(playerctl({"status"}), QString("Playing"));
        QCOMPARE(playerctl({"metadata", "xesam:title"}), MediaStart::FileTitle(clip));
        QCOMPARE(playerctl({"metadata", "xesam:url"}), QUrl::fromLocalFile(clip).toString(QUrl::FullyEncoded));
        // mpris:length is given in microseconds, so a 5-second clip must read "5000000".
        QCOMPARE(playerctl({"metadata", "mpris:length"}), QString::number(window.player()->duration() * 1000000LL));
        QTRY_COMPARE_WITH_TIMEOUT(screenSaver.calls(), QStringList({"inhibit 1"}), 5000);

        // The watch is made only after playback has started, so it counts just the signals from
        // the pause on.
        PropertyWatch watch;
        playerctl({"pause"});
        QTRY_COMPARE_WITH_TIMEOUT(window.player()->playState(), int(PlayerControl::Paused), 10000);
        QCOMPARE(window.widgets().zhun->text(), QString("已暂停"));
        QCOMPARE(playerctl({"status"}), QString("Paused"));
        QTRY_COMPARE_WITH_TIMEOUT(screenSaver.calls(), QStringList({"inhibit 1", "uninhibit 1"}), 5000);
        // Paused, nothing changes: the desktop hears the pause once and nothing more.
        QTRY_COMPARE_WITH_TIMEOUT(watch.seen, QStringList({"PlaybackStatus"}), 5000);
        // After the first signal arrives, a further 1.5 s of pause must add nothing to the list.
        QTest::qWait(1500);
        QCOMPARE(watch.seen, QStringList({"PlaybackStatus"}));

        // "3" seeks to 3 s; "2-" then seeks 2 s back, so 3 − 2 lands at 1, which playerctl reads
        // back as 1.0.
        playerctl({"position", "3"});
        QTRY_COMPARE_WITH_TIMEOUT(window.player()->position(), 3, 10000);
        playerctl({"position", "2-"});
        QTRY_COMPARE_WITH_TIMEOUT(window.player()->position(), 1, 10000);
        QCOMPARE(playerctl({"position"}).toDouble(), 1.0);
        // The MPRIS volume of 0.4 appears on the player's own 0–100 scale as 40.
        playerctl({"volume", "0.4"});
        QTRY_COMPARE_WITH_TIMEOUT(window.player()->volume(), 40, 5000);
        QCOMPARE(playerctl({"volume"}).toDouble(), 0.4);

        playerctl({"play-pause"});
        QTRY_COMPARE_WITH_TIMEOUT(window.player()->playState(), int(PlayerControl::Playing), 10000);
        QCOMPARE(playerctl({"status"}), QString("Playing"));
        // Resuming adds a third record, and it must be a fresh "inhibit 2".
        QTRY_COMPARE_WITH_TIMEOUT(screenSaver.calls().size(), 3, 5000);
        QCOMPARE(screenSaver.calls().last(), QString("inhibit 2"));
        playerctl({"stop"});
        // playerctl has returned by now, and the event loop ran while it waited, so the stop can
        // be checked without waiting.
        QCOMPARE(window.widgets().zhun->text(), QString("已停止"));
        QCOMPARE(playerctl({"status"}), QString("Stopped"));
        QTRY_COMPARE_WITH_TIMEOUT(screenSaver.calls(), QStringList({"inhibit 1", "uninhibit 1", "inhibit 2", "uninhibit 2"}), 5000);
    }

    // The desktop puts the video in full screen and takes it back through MPRIS's Fullscreen,
    // and hears of it when the viewer leaves full screen on the window.
    void theDesktopPutsTheVideoInFullScreenAndBack()
    {
        PortalProcess portal;
        RealWindow client(portal.baseUrl());
        BA1 &window = client.window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(busProperty(Root, "CanSetFullscreen").endsWith("boolean true"));
        // Fullscreen is written through Properties.Set with a boolean variant, as a desktop would
        // write it.
        const auto setFullscreen = [](bool on) {
            busSend({"org.freedesktop.DBus.Properties.Set", "string:" + Root, "string:Fullscreen",
                     on ? "variant:boolean:true" : "variant:boolean:false"});
        };
        QWidget *video = window.player()->widget();

        QVERIFY(window.mediaStart().playLocalFile(PortalProcess::firstClip(".mp4"), 0, true));
        QTRY_VERIFY2_WITH_TIMEOUT(window.widgets().zhun->text().startsWith("播放中("), qPrintable(stateText(window)), 20000);
        QVERIFY(busProperty(Root, "Fullscreen").endsWith("boolean false"));
        // From here the watch counts the Fullscreen changes: on, off, on again, and the Esc on the
        // window.
        PropertyWatch watch;
        setFullscreen(true);
        QTRY_VERIFY_WITH_TIMEOUT(video->isWindow() && video->isFullScreen(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(video->geometry(), video->screen()->geometry(), 5000);
        QVERIFY(busProperty(Root, "Fullscreen").endsWith("boolean true"));
        QVERIFY(watch.seen.contains("Fullscreen"));

        setFullscreen(false);
        QTRY_VERIFY_WITH_TIMEOUT(!video->isWindow(), 5000);
        QCOMPARE(video->window(), &window);
        QVERIFY(busProperty(Root, "Fullscreen").endsWith("boolean false"));

        // Left with Esc on the window, the desktop hears of it.
        setFullscreen(true);
        QTRY_VERIFY_WITH_TIMEOUT(video->isWindow(), 5000);
        QTest::keyClick(video, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!video->isWindow(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(busProperty(Root, "Fullscreen").endsWith("boolean false"), 5000);
        // Two sets to true, one set to false and the Esc make four Fullscreen signals.
        QCOMPARE(watch.seen.count("Fullscreen"), 4);
    }

    void soundAloneKeepsNoInhibitionAndTheEndAndTheQuitReleaseIt()
    {
        ScreenSaver screenSaver;
        QVERIFY(screenSaver.ready);
        PortalProcess portal;
        RealWindow client(portal.baseUrl());
        BA1 &window = client.window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString sound = PortalProcess::firstClip(".ogg");
        QVERIFY(window.mediaStart().playLocalFile(sound, 0, true));
        QTRY_VERIFY2_WITH_TIMEOUT(window.widgets().zhun->text().startsWith("播放中("), qPrintable(stateText(window)), 20000);
        QCOMPARE(playerctl({"status"}), QString("Playing"));
        QTest::qWait(1500);
        QCOMPARE(screenSaver.calls(), QStringList());

        // A clip played to its end gives the screen back.
        const QString clip = PortalProcess::firstClip(".mp4");
        QVERIFY(window.mediaStart().playLocalFile(clip, 0, true));
        // Within 20 s the clip both plays and ends, so the inhibition comes first and its release
        // follows.
        QTRY_COMPARE_WITH_TIMEOUT(screenSaver.calls(), QStringList({"inhibit 1"}), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(screenSaver.calls(), QStringList({"inhibit 1", "uninhibit 1"}), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window.widgets().zhun->text(), QString("播放完毕"), 10000);
        QCOMPARE(playerctl({"status"}), QString("Stopped"));

        // The quit gives it back too.
        QVERIFY(window.mediaStart().playLocalFile(clip, 0, true));
        // Replaying the clip adds the third record; Quit then hides the window, stops playback and
        // releases the inhibition.
        QTRY_COMPARE_WITH_TIMEOUT(screenSaver.calls().size(), 3, 20000);
        QVERIFY(busProperty(Root, "Identity").endsWith("string \"Zorbidud\""));
        QVERIFY(busProperty(Root, "DesktopEntry").endsWith("string \"zorbidud\""));
        busSend({Root + ".Quit"});
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
        QCOMPARE(window.widgets().zhun->text(), QString("已停止"));
        QTRY_COMPARE_WITH_TIMEOUT(screenSaver.calls(), QStringList({"inhibit 1", "uninhibit 1", "inhibit 2", "uninhibit 2"}), 5000);
    }

    void nextPlaysTheNextEpisodeAndRaiseShowsTheWindow()
    {
        PortalProcess portal;
        RealWindow client(portal.baseUrl());
        BA1 &window = client.window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The first episode link of the first title's play page, as the portal writes it.
        const QString home = QString::fromUtf8(FetchForTest(portal.baseUrl() + "?31"));
        const auto title = QRegularExpression("ozlavod://(\\d+)-").match(home);
        QVERIFY2(title.hasMatch(), qPrintable(home.left(300)));
        // The page writes its links with "&amp;", and the episode link is split on "&&&", so the
        // entities are turned back into ampersands before matching.
        const QString page = QString::fromUtf8(FetchForTest(portal.baseUrl() + "pp.htm?" + title.captured(1) + "-1-1-x-11"))
                                 .replace("&amp;", "&");
        // The match runs up to the first quote, angle bracket or space, which ends the link inside
        // the HTML.
        const auto episode = QRegularExpression("razeri://qvod&&&[^\"'<> ]+").match(page);
        QVERIFY2(episode.hasMatch(), qPrintable(page.left(600)));
        window.router().EpisodeStart(episode.captured(0));
        const QString first = window.widgets().bo_name->text();
        QTRY_VERIFY2_WITH_TIMEOUT(window.widgets().zhun->text().startsWith("播放中("), qPrintable(stateText(window)), 20000);
        QCOMPARE(playerctl({"metadata", "xesam:title"}), first);

        // The next-episode link is filled in only after playback starts, and only then does the
        // player offer CanGoNext.
        QTRY_VERIFY_WITH_TIMEOUT(window.state().NextEpisodeLink.startsWith("razeri://"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(busProperty(MprisService::PlayerInterface, "CanGoNext").endsWith("boolean true"), 5000);
        const QString next = window.state().NextEpisodeLink;
        playerctl({"next"});
        QTRY_VERIFY_WITH_TIMEOUT(window.widgets().bo_name->text() != first, 10000);
        // The link that Next followed must end in the third dash-separated part of the episode key
        // now playing.
        QVERIFY(next.endsWith("&&&" + window.state().EpisodeKey.section('-', 2, 2)));
        QTRY_VERIFY2_WITH_TIMEOUT(window.widgets().zhun->text().startsWith("播放中("), qPrintable(stateText(window)), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(playerctl({"metadata", "xesam:title"}), window.widgets().bo_name->text(), 5000);

        // Hiding the window first makes Raise's effect visible: it must show the window again.
        window.hide();
        busSend({Root + ".Raise"});
        QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 5000);
    }
};

int main(int argc, char **argv)
{
    PrepareEndToEndTest();
    QApplication app(argc, argv);
    TestEndToEndDesktopBus test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_desktop_bus.moc"
