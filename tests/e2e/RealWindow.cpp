#include "RealWindow.h"

#include "DevToolsClient.h"
#include "app/BA1.h"
#include "platform/WebView.h"
#include "core/terminal/TerminalProtocol.h"
#include "core/localsocket/TerminalRequest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

#include <signal.h>

RealWindow::RealWindow(const QString &serviceUrl, const QByteArray &config)
{
    if (!config.isEmpty())
        home.write("config.ini", config);
    qputenv("ZORBIDUD_SERVICE_URL", serviceUrl.toUtf8());
    qputenv("XDG_DATA_HOME", home.file("xdg-data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.file("xdg-config").toUtf8());
    real.player.setEngineFolder(home.file("player"));
    Platform platform = real.platform();
    platform.dialogs = &dialogs;
    platform.power = &power;
    platform.tray = &tray;
    startup = std::make_unique<Startup>(platform, home.path());
    started = startup->run();
}

namespace {

// Ids of the processes given `argument` on their command line (the terminals of one control socket,
// also while one is still starting and does not answer yet).
QList<qint64> processesWithArgument(const QString &argument)
{
    QList<qint64> ids;
    const QByteArray wanted = argument.toLocal8Bit();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        QFile commandLine(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (number && commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().split('\0').contains(wanted))
            ids << id;
    }
    return ids;
}

} // namespace

RealWindow::~RealWindow()
{
    startup.reset();
    // The terminal of this client's folder and portal goes with it; the next test starts its own.
    // One the client has just started answers nothing yet: it is given a moment to answer (or to
    // end), then asked to quit, and waited for until no process of its socket is left (one that
    // hangs is killed).
    const QString socket = real.terminal.socketPath();
    const auto gone = [&socket] { return processesWithArgument(socket).isEmpty(); };
    (void)QTest::qWaitFor([&] { return AskTerminal({{"cmd", "ping"}}).value("ok").toBool() || gone(); }, 10000);
    real.terminal.quit();
    if (!QTest::qWaitFor(gone, 5000))
        for (const qint64 id : processesWithArgument(socket))
            ::kill(pid_t(id), SIGKILL);
    qunsetenv("ZORBIDUD_SERVICE_URL");
}

BA1 &RealWindow::window()
{
    return *startup->mainWindow();
}

void PrepareEndToEndTest()
{
    // Copies of the client started by the tests find each other here, never in the user's session.
    static QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
#ifdef ZORB_TERMINAL_PROGRAM
    qputenv("ZORBIDUD_TERMINAL", ZORB_TERMINAL_PROGRAM);
#endif
    qAddPostRoutine([] { LocalTerminalLink().quit(); });
    WebEngineViewFactory::prepareBeforeApplication();
}

bool ClickInPage(BA1 &window, int view, const QString &selector)
{
    const QString script = ClickOnceScript(selector);
    // A page still being replaced may drop the script's answer: ask again until it clicks.
    bool clicked = false;
    return QTest::qWaitFor([&] {
        clicked = clicked || PageValue(window, view, script, 2000).toBool();
        return clicked;
    }, 20000);
}

QVariant PageValue(BA1 &window, int view, const QString &script, int timeout)
{
    return PageValue(window.web(view)->widget(), script, timeout);
}

QVariant PageValue(QWidget *view, const QString &script, int timeout)
{
    auto *engineView = qobject_cast<QWebEngineView *>(view);
    if (!engineView)
        return {};
    // The answer may come after the wait gave up: it then lands in a value nobody reads.
    auto answer = std::make_shared<std::optional<QVariant>>();
    engineView->page()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    (void)QTest::qWaitFor([&] { return answer->has_value(); }, timeout);
    return answer->value_or(QVariant());
}

QJsonObject AskTerminal(const QJsonObject &request)
{
    return TerminalProtocol::ask(TerminalProtocol::defaultSocketPath(), request, 500, 2000);
}
