// The real zorbidud program under openbox: its first media plays with its picture after
// the window's flags changed (compact mode, always on top) and after the window was hidden
// and shown (by the notification icon or by a hand-off), whether or not the player tab was
// visited first and whether the media comes from a hand-off or from the portal. Each row is
// a run of its own, since what it tries is the run's first media; the rows cover every level
// of each condition and every pair of levels. The window's buttons take the real pointer's
// clicks (xdotool), the portal's links are clicked in their pages through the DevTools port,
// and the picture is read from the screen. A row that pins the window also takes the pin
// off and hides and shows the window while the media plays.
#include "ChildProcess.h"
#include "DevToolsClient.h"
#include "PortalProcess.h"
#include "TempHome.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

enum class Change { Compact, OnTop, None };
enum class HideShow { Tray, Handoff, None };
enum class FirstMedia { Handoff, Portal };

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    QDeadlineTimer deadline(20000);
    while (tool.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(10);
    return tool.readAllStandardOutput();
}

QByteArray xdotool(const QStringList &arguments)
{
    return run(QStringLiteral("xdotool"), arguments);
}

void clickAt(const QPoint &point)
{
    xdotool({"mousemove", "--sync", QString::number(point.x()), QString::number(point.y()), "click", "1"});
    QTest::qWait(300);
}

// The windows the window manager manages, from its own list.
QList<quint64> managedWindows()
{
    QList<quint64> windows;
    const QByteArray list = run("xprop", {"-root", "_NET_CLIENT_LIST"});
    for (const QByteArray &id : list.mid(list.indexOf('#') + 1).split(','))
        if (!id.trimmed().isEmpty())
            windows << id.trimmed().toULongLong(nullptr, 16);
    return windows;
}

// What the window manager knows of a window: its title, state and states.
QByteArray windowProperties(quint64 window)
{
    return run("xprop", {"-id", QString::number(window), "WM_NAME", "WM_STATE", "_NET_WM_STATE"});
}

// The X id of the window titled `title` that the window manager shows; 0 when none.
quint64 shownWindow(const QString &title)
{
    for (quint64 window : managedWindows()) {
        const QByteArray properties = windowProperties(window);
        if (properties.contains(" = \"" + title.toUtf8() + "\"\n") && properties.contains("window state: Normal"))
            return window;
    }
    return 0;
}

// The windows the window manager manages, with what it knows of them, and whether the
// client still runs: what a failed search shows.
QByteArray windowsReport(const QProcess &client)
{
    QByteArray report = client.state() == QProcess::Running ? "client running;" : "client ended;";
    for (quint64 window : managedWindows())
        report += ' ' + QByteArray::number(window, 16) + ": " + windowProperties(window).simplified() + ';';
    return report;
}

QRect windowGeometry(quint64 window)
{
    QRect geometry;
    for (const QByteArray &line : xdotool({"getwindowgeometry", "--shell", QString::number(window)}).split('\n')) {
        const int value = line.mid(line.indexOf('=') + 1).toInt();
        if (line.startsWith("X="))
            geometry.moveLeft(value);
        else if (line.startsWith("Y="))
            geometry.moveTop(value);
        else if (line.startsWith("WIDTH="))
            geometry.setWidth(value);
        else if (line.startsWith("HEIGHT="))
            geometry.setHeight(value);
    }
    return geometry;
}

// The middle of the video in the normal window, on the screen.
QImage videoPicture(const QRect &window)
{
    const QRect video(window.x() + 40, window.y() + 100, window.width() - 240, window.height() - 230);
    return QGuiApplication::primaryScreen()->grabWindow(0, video.x(), video.y(), video.width(), video.height()).toImage();
}

int colours(const QImage &picture)
{
    QSet<QRgb> seen;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            seen.insert(picture.pixel(x, y) & 0xf0f0f0);
    return int(seen.size());
}

// The client program in a fresh application folder, with its DevTools port open.
class Client
{
public:
    Client(const QString &portalUrl, int devToolsPort)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZORBIDUD_HOME", home.path());
        env.insert("ZORBIDUD_SERVICE_URL", portalUrl);
        env.insert("XDG_DATA_HOME", home.file("xdg-data"));
        env.insert("XDG_CONFIG_HOME", home.file("xdg-config"));
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("QTWEBENGINE_REMOTE_DEBUGGING", QStringLiteral("127.0.0.1:%1").arg(devToolsPort));
        home.write("config.ini", "[S_q]\r\nts=1\r\nquit=2\r\nqvodqi=2\r\n");
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(ZORB_CLIENT_PROGRAM));
    }
    ~Client() { EndChild(process, 10000); }

    // A second copy started with these arguments, which hands them over and ends.
    bool handOff(const QStringList &arguments)
    {
        QProcess secondCopy;
        secondCopy.setProcessEnvironment(process.processEnvironment());
        secondCopy.start(QStringLiteral(ZORB_CLIENT_PROGRAM), arguments);
        return secondCopy.waitForFinished(60000) && secondCopy.exitCode() == 0;
    }
    QByteArray log() { return process.readAll().right(3000); }

    TempHome home;
    QTemporaryDir runtime;
    QProcess process;
};

} // namespace

class TestVideoAfterWindowChanges : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_portal.isReady());
        QVERIFY(m_media.isValid());
        m_clip = m_media.filePath("clip.mp4");
        run("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=d=60:s=320x240:r=15", "-pix_fmt",
                       "yuv420p", "-y", m_clip});
        QVERIFY(QFile::exists(m_clip));
        // The desktop's notification area, for the rows that hide the window to it.
        m_trayArea.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24"});
        QVERIFY(m_trayArea.waitForStarted(10000));
    }

    void cleanupTestCase()
    {
        m_trayArea.kill();
        m_trayArea.waitForFinished(5000);
    }

    void firstMediaPlaysWithItsPicture_data()
    {
        QTest::addColumn<bool>("tabVisited");
        QTest::addColumn<Change>("change");
        QTest::addColumn<HideShow>("hideShow");
        QTest::addColumn<FirstMedia>("first");
        QTest::newRow("tab, compact, hand-off, handed over") << true << Change::Compact << HideShow::Handoff << FirstMedia::Handoff;
        QTest::newRow("tab, compact, hand-off, portal") << true << Change::Compact << HideShow::Handoff << FirstMedia::Portal;
        QTest::newRow("compact, tray, portal") << false << Change::Compact << HideShow::Tray << FirstMedia::Portal;
        QTest::newRow("tab, compact, portal") << true << Change::Compact << HideShow::None << FirstMedia::Portal;
        QTest::newRow("on top, hand-off, portal") << false << Change::OnTop << HideShow::Handoff << FirstMedia::Portal;
        QTest::newRow("tab, on top, tray, handed over") << true << Change::OnTop << HideShow::Tray << FirstMedia::Handoff;
        QTest::newRow("tab, on top, handed over") << true << Change::OnTop << HideShow::None << FirstMedia::Handoff;
        QTest::newRow("tab, hand-off, portal") << true << Change::None << HideShow::Handoff << FirstMedia::Portal;
        QTest::newRow("tray, handed over") << false << Change::None << HideShow::Tray << FirstMedia::Handoff;
        QTest::newRow("handed over") << false << Change::None << HideShow::None << FirstMedia::Handoff;
    }

    void firstMediaPlaysWithItsPicture()
    {
        QFETCH(bool, tabVisited);
        QFETCH(Change, change);
        QFETCH(HideShow, hideShow);
        QFETCH(FirstMedia, first);
        const int port = FreeLoopbackPort();
        Client client(m_portal.baseUrl(), port);
        QVERIFY(client.process.waitForStarted(10000));
        quint64 main = 0;
        QTRY_VERIFY2_WITH_TIMEOUT((main = shownWindow("Zorbidud")) != 0, windowsReport(client.process) + client.log(), 60000);
        QTest::qWait(1000);
        QRect window = windowGeometry(main);
        const auto at = [&window](int x, int y) { return window.topLeft() + QPoint(x, y); };
        const int playbackTabX = window.width() / 2 - 190 + 135;

        if (tabVisited || change == Change::Compact)  // compact mode is entered from the player tab
            clickAt(at(playbackTabX + 60, 47));
        if (change == Change::Compact) {
            clickAt(at(playbackTabX + 170, 56));  // "⊙精简模式"
            QTRY_VERIFY_WITH_TIMEOUT(windowGeometry(main).width() < window.width(), 10000);
            const QRect compact = windowGeometry(main);
            clickAt(compact.topLeft() + QPoint(compact.width() - 18, 8));  // "x"
            QTRY_COMPARE_WITH_TIMEOUT(windowGeometry(main).width(), window.width(), 10000);
        } else if (change == Change::OnTop) {
            clickAt(at(window.width() - 146, 9));  // "置顶"
            QTRY_VERIFY_WITH_TIMEOUT(onTop(main), 10000);
        }
        window = windowGeometry(main);

        if (hideShow == HideShow::Tray) {
            clickAt(at(window.width() - 22, 9));  // the close button hides the window to the tray
            QTRY_VERIFY_WITH_TIMEOUT(shownWindow("Zorbidud") == 0, 10000);
            const QPoint icon = trayIcon();
            QVERIFY(!icon.isNull());
            clickAt(icon);
            QTRY_VERIFY_WITH_TIMEOUT(shownWindow("Zorbidud") != 0, 30000);
        } else if (hideShow == HideShow::Handoff) {
            QVERIFY(client.handOff({}));
        }
        QTest::qWait(500);

        if (first == FirstMedia::Handoff) {
            QVERIFY(client.handOff({m_clip}));
        } else {
            DevToolsClient pages(port);
            auto title = pages.clickOnce("Web1", "a[href^=\"ozlavod://101-\"]");
            QTRY_VERIFY2_WITH_TIMEOUT(title(), client.log(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(pages.addressOfView("Web5").contains("pp.htm?101-1-1-"), 20000);
            auto episode = pages.clickOnce("Web5", "a[href*=\"&&&101&&&1&&&1\"]");
            QTRY_VERIFY2_WITH_TIMEOUT(episode(), (pages.addressOfView("Web5").toUtf8() + '\n' + client.log()).constData(), 20000);
        }

        // The picture shows and moves: the media plays.
        main = 0;
        QTRY_VERIFY2_WITH_TIMEOUT((main = shownWindow("Zorbidud")) != 0, windowsReport(client.process) + client.log(), 30000);
        window = windowGeometry(main);
        QTRY_VERIFY2_WITH_TIMEOUT(colours(videoPicture(window)) > 20, client.log(), 20000);
        const QImage before = videoPicture(window);
        QTRY_VERIFY2_WITH_TIMEOUT(videoPicture(window) != before, "the picture stands still", 5000);
        QCOMPARE(client.process.state(), QProcess::Running);
        // Pinned, the window stays on top through its hiding and showing.
        QCOMPARE(onTop(main), change == Change::OnTop);

        if (change != Change::OnTop)
            return;
        // While it plays, the pin taken off and the window hidden and shown: the picture goes on.
        clickAt(at(window.width() - 146, 9));
        QTRY_VERIFY_WITH_TIMEOUT(!onTop(main), 10000);
        QVERIFY(client.handOff({}));
        QTest::qWait(1000);
        QTRY_VERIFY_WITH_TIMEOUT((main = shownWindow("Zorbidud")) != 0, 30000);
        window = windowGeometry(main);
        const QImage still = videoPicture(window);
        QVERIFY(colours(still) > 20);
        QTRY_VERIFY_WITH_TIMEOUT(videoPicture(window) != still, 5000);
        QCOMPARE(client.process.state(), QProcess::Running);
    }

private:
    // True while the window manager keeps the window above the others.
    static bool onTop(quint64 window)
    {
        return run("xprop", {"-id", QString::number(window), "_NET_WM_STATE"}).contains("_NET_WM_STATE_ABOVE");
    }

    // The middle of the client's icon in the notification area (the area holds only it);
    // a null point when the area shows no icon within 20 s.
    static QPoint trayIcon()
    {
        for (QDeadlineTimer deadline(20000); !deadline.hasExpired(); QTest::qWait(100)) {
            for (quint64 window : managedWindows()) {
                if (!run("xprop", {"-id", QString::number(window), "WM_CLASS"}).contains("\"trayer\""))
                    continue;
                const QRect area = windowGeometry(window);
                if (area.width() >= 16)
                    return area.center();
            }
        }
        return QPoint();
    }

    PortalProcess m_portal;
    QTemporaryDir m_media;
    QString m_clip;
    QProcess m_trayArea;
};

QTEST_MAIN(TestVideoAfterWindowChanges)
#include "test_video_after_window_changes.moc"
