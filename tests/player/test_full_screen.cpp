// Full screen of the real player (libmpv) on a display of its own, once under the openbox
// window manager and once with no window manager: the video covers the whole screen, and
// Esc or a double-click (real keys and clicks, through xdotool) puts it back in its window.
#include "TestMedia.h"
#include "WmKit.h"

#include "platform/mpv/MpvPlayer.h"
#include "platform/mpv/MpvPlayerEngine.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// True when a window manager runs on the display.
bool windowManagerRuns()
{
    QProcess tool;
    tool.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
    tool.waitForFinished(10000);
    return tool.readAllStandardOutput().contains("window id");
}

} // namespace

class TestFullScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("ZORBIDUD_HOME", m_dir.filePath("home").toUtf8());
        qputenv("HOME", m_dir.filePath("home").toUtf8());
        // Long enough to be still playing when the video is back in its window: what shows
        // after the end is the window's business (it covers the video), not the player's.
        m_clip = TestMedia::makeH264(m_dir.path(), 30);
        QVERIFY2(!m_clip.isEmpty(), "ffmpeg could not make the test clip");
        qInfo("window manager: %s", windowManagerRuns() ? "openbox" : "none");
    }

    void videoCoversTheScreenAndComesBack_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("double-click") << "double-click";
    }
    void videoCoversTheScreenAndComesBack()
    {
        QFETCH(QString, how);
        MpvPlayerEngine engine;
        engine.setEngineFolder(m_dir.filePath("player-" + how));
        QVERIFY(engine.isAvailable());
        QWidget window;
        window.resize(360, 260);
        PlayerControl *player = engine.createPlayer(&window);
        QWidget *video = player->widget();
        video->setGeometry(10, 10, 320, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        player->setMediaUrl(m_clip);
        QTRY_COMPARE_WITH_TIMEOUT(player->playState(), int(PlayerControl::Playing), 20000);

        player->setFullScreen(true);
        const QRect screen = window.screen()->geometry();
        QTRY_VERIFY_WITH_TIMEOUT(video->isWindow() && video->isFullScreen(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(video->geometry(), screen, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(video->frameGeometry(), screen, 20000);
        // What the display shows at the centre of the screen is the video's window.
        WmKit::movePointer(screen.center());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::widgetAt(screen.center()), video, 20000);
        // And it shows the picture, over the whole screen.
        QTRY_VERIFY_WITH_TIMEOUT(TestMedia::shownPictureShare(video) > 0.6, 20000);

        if (how == "Esc") {
            QTRY_VERIFY_WITH_TIMEOUT(video->hasFocus(), 20000);
            WmKit::xdotool({"key", "Escape"});
        } else {
            WmKit::xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        }
        QTRY_VERIFY_WITH_TIMEOUT(!video->isWindow(), 20000);
        QCOMPARE(video->parentWidget(), &window);
        QCOMPARE(video->geometry(), QRect(10, 10, 320, 200));
        QVERIFY(video->isVisible());
        // Back in its window, the video is still drawn there.
        QTRY_VERIFY_WITH_TIMEOUT(TestMedia::shownPictureShare(video) > 0.6, 20000);
        QVERIFY(player->playState() == PlayerControl::Playing || player->playState() == PlayerControl::Ended);
        delete player;
    }

private:
    QTemporaryDir m_dir;
    QString m_clip;
};

QTEST_MAIN(TestFullScreen)
#include "test_full_screen.moc"
