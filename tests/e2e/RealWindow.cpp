#include "RealWindow.h"

#include "DevToolsClient.h"
#include "app/BA1.h"
#include "platform/WebView.h"

#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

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

RealWindow::~RealWindow()
{
    startup.reset();
    // The terminal of this client's folder and portal goes with it; the next test starts its own.
    if (real.terminal.quit())
        (void)QTest::qWaitFor([this] { return !real.terminal.isRunning(); }, 5000);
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
    auto *engineView = qobject_cast<QWebEngineView *>(window.web(view)->widget());
    if (!engineView)
        return {};
    // The answer may come after the wait gave up: it then lands in a value nobody reads.
    auto answer = std::make_shared<std::optional<QVariant>>();
    engineView->page()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    (void)QTest::qWaitFor([&] { return answer->has_value(); }, timeout);
    return answer->value_or(QVariant());
}
