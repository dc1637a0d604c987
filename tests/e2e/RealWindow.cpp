#include "RealWindow.h"

#include "app/BA1.h"

#include <QTemporaryDir>

RealWindow::RealWindow(const QString &serviceUrl)
{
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
    WebEngineViewFactory::prepareBeforeApplication();
}
