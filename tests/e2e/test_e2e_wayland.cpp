// The real zorbidud program on a Wayland desktop: a headless weston with XWayland, started by
// the test, with Qt's Wayland plugin installed as on many desktops. The launcher must run the
// client through XWayland, where the player can show its picture: the window is an X11 window
// there, the portal's home page shows, a clip given on the command line plays with its picture
// in that window, and the desktop puts that picture in full screen and back.
#include "ChildProcess.h"
#include "DevToolsClient.h"
#include "PortalProcess.h"
#include "TempHome.h"
#include "../player/TestMedia.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// weston on its headless backend with XWayland, in a runtime folder of its own.
class Weston
{
public:
    Weston()
    {
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        process.setProcessEnvironment(env);
        process.start("weston", {"--backend=headless-backend.so", "--xwayland", "--socket=zorbidud-test",
                                 "--no-config", "--idle-time=0", "--width=1280", "--height=800",
                                 "--log=" + runtime.filePath("weston.log")});
        const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
        for (int waited = 0; waited < 100 && xDisplay.isEmpty(); ++waited) {
            QTest::qWait(100);
            QFile log(runtime.filePath("weston.log"));
            if (log.open(QIODevice::ReadOnly))
                xDisplay = listening.match(QString::fromUtf8(log.readAll())).captured(1);
        }
    }
    ~Weston() { EndChild(process); }
    QByteArray log() const
    {
        QFile file(runtime.filePath("weston.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().right(1500) : QByteArray();
    }
    // Runs an X11 tool on XWayland's display; its output, "" when it failed.
    QByteArray onXWayland(const QString &program, const QStringList &arguments) const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", xDisplay);
        tool.setProcessEnvironment(env);
        tool.start(program, arguments);
        return tool.waitForFinished(15000) && tool.exitCode() == 0 ? tool.readAllStandardOutput() : QByteArray();
    }

    QTemporaryDir runtime;
    QProcess process;
    QString xDisplay;
};

// The client's main window on XWayland's display ("Zorbidud", larger than a helper window); "" when none.
QString ClientWindow(const Weston &weston)
{
    static const QRegularExpression toplevel(QStringLiteral("(0x[0-9a-f]+) \"Zorbidud\": .* (\\d+)x(\\d+)\\+"));
    const QString tree = QString::fromUtf8(weston.onXWayland("xwininfo", {"-root", "-tree"}));
    for (const QString &line : tree.split('\n')) {
        const QRegularExpressionMatch window = toplevel.match(line);
        if (window.hasMatch() && window.captured(2).toInt() > 200 && window.captured(3).toInt() > 200)
            return window.captured(1);
    }
    return {};
}

// The window that covers the whole 1280x800 screen (the video in full screen); "" when none.
QString FullScreenWindow(const Weston &weston)
{
    static const QRegularExpression covering(QStringLiteral("(0x[0-9a-f]+) .* 1280x800\\+0\\+0"));
    const QString tree = QString::fromUtf8(weston.onXWayland("xwininfo", {"-root", "-tree"}));
    for (const QString &line : tree.split('\n')) {
        const QRegularExpressionMatch window = covering.match(line);
        if (window.hasMatch())
            return window.captured(1);
    }
    return {};
}

// Share (0 to 1) of the most common colour in a part of a window's picture: the skin's plain
// background and a black video window are one colour; the test clip's bars and counter are many.
double PlainShare(const Weston &weston, const QString &window, const QRect &part)
{
    const QImage shot = QImage::fromData(weston.onXWayland("import", {"-window", window, "png:-"}), "PNG");
    if (shot.isNull() || window.isEmpty())
        return 1;
    const QRect player = part.isNull() ? QRect(shot.width() / 20, shot.height() / 5, shot.width() * 7 / 10, shot.height() * 3 / 5) : part;
    QHash<QRgb, int> counts;
    int most = 0;
    for (int y = player.top(); y <= player.bottom(); y += 2) {
        for (int x = player.left(); x <= player.right(); x += 2)
            most = std::max(most, ++counts[shot.pixel(x, y)]);
    }
    return double(most) / ((player.width() / 2) * (player.height() / 2));
}

// The same for the player's part of the main window (left of the side panel, between the title
// band and the transport bar).
double PlainShareOfPlayer(const Weston &weston, const QString &window)
{
    return PlainShare(weston, window, QRect());
}

} // namespace

class TestEndToEndWayland : public QObject
{
    Q_OBJECT
private slots:
    void clientRunsThroughXWaylandWithItsPicture()
    {
        QTemporaryDir media;
        const QString clip = TestMedia::makeH264(media.path(), 30);
        QVERIFY(!clip.isEmpty());
        PortalProcess portal;
        QVERIFY(portal.isReady());
        Weston weston;
        QVERIFY2(!weston.xDisplay.isEmpty(), weston.log().constData());

        TempHome home;
        const int devTools = FreeLoopbackPort();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");  // the desktop's own choice, as a user's session has none
        env.insert("WAYLAND_DISPLAY", "zorbidud-test");
        env.insert("XDG_SESSION_TYPE", "wayland");
        env.insert("DISPLAY", weston.xDisplay);
        env.insert("XDG_RUNTIME_DIR", weston.runtime.path());
        env.insert("ZORBIDUD_HOME", home.path());
        env.insert("XDG_DATA_HOME", home.file("xdg-data"));
        env.insert("XDG_CONFIG_HOME", home.file("xdg-config"));
        env.insert("ZORBIDUD_SERVICE_URL", portal.baseUrl());
        env.insert("QTWEBENGINE_REMOTE_DEBUGGING", QStringLiteral("127.0.0.1:%1").arg(devTools));
        QProcess client;
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::MergedChannels);
        client.start(QStringLiteral(ZORB_CLIENT_PROGRAM), {clip});
        QVERIFY(client.waitForStarted(10000));
        const auto said = [&client] { return client.readAll().right(2000).constData(); };

        // Its window is an X11 window on XWayland, and the portal's home page shows in it.
        QTRY_VERIFY2_WITH_TIMEOUT(!ClientWindow(weston).isEmpty(), said(), 30000);
        DevToolsClient pages(devTools);
        QTRY_VERIFY2_WITH_TIMEOUT(pages.addressOfView("Web1").endsWith("?31"), said(), 30000);

        // The clip plays with its picture in the player's place, not sound alone.
        const QString window = ClientWindow(weston);
        QTRY_VERIFY2_WITH_TIMEOUT(PlainShareOfPlayer(weston, window) < 0.5, said(), 20000);
        QVERIFY2(!client.readAll().contains("sound only"), "the player fell back to sound alone");

        // The desktop puts the video in full screen (MPRIS, on the session's bus): the whole
        // screen shows the picture; back in the window, the picture is there again.
        const auto setFullscreen = [](bool on) {
            QProcess send;
            send.start("dbus-send", {"--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.zorbidud",
                                     "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Set",
                                     "string:org.mpris.MediaPlayer2", "string:Fullscreen",
                                     on ? "variant:boolean:true" : "variant:boolean:false"});
            return send.waitForFinished(10000) && send.exitCode() == 0;
        };
        QVERIFY(setFullscreen(true));
        QTRY_VERIFY2_WITH_TIMEOUT(!FullScreenWindow(weston).isEmpty(), weston.onXWayland("xwininfo", {"-root", "-tree"}), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(PlainShare(weston, FullScreenWindow(weston), QRect(0, 0, 1280, 800)) < 0.5, 10000);
        QVERIFY(setFullscreen(false));
        QTRY_VERIFY_WITH_TIMEOUT(FullScreenWindow(weston).isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(PlainShareOfPlayer(weston, ClientWindow(weston)) < 0.5, 10000);
        QCOMPARE(client.state(), QProcess::Running);
        EndChild(client, 10000);
    }
};

QTEST_GUILESS_MAIN(TestEndToEndWayland)
#include "test_e2e_wayland.moc"
