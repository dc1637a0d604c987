// Zorbidud: a desktop client for the video portal.
#include "app/AppFolder.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "platform/mpv/MpvPlayerEngine.h"
#include "platform/dbus/LogindPowerControl.h"
#include "platform/procfs/ProcProcessControl.h"
#include "platform/qt/NetworkUrlFetcher.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/SystemTray.h"
#include "resources/skins/SkinArt.h"
#include "platform/webengine/WebEngineViewFactory.h"
#include "platform/xdg/XdgProtocolRegistrar.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    WebEngineViewFactory::prepareBeforeApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName("zorbidud");
    QApplication::setApplicationDisplayName("Zorbidud");

    MpvPlayerEngine player;
    WebEngineViewFactory webViews;
    QtDialogs dialogs;
    NetworkUrlFetcher fetcher;
    QtDesktop desktop;
    XdgProtocolRegistrar protocol(QApplication::applicationFilePath());
    ProcProcessControl processes;
    SystemTray tray(QIcon(SkinArt::picturePath(SkinArt::Picture::Icon256)));
    LogindPowerControl power;
    const Platform platform{&webViews, &player, &dialogs, &fetcher, &desktop, &protocol, &processes, &tray, &power};

    Startup startup(platform, AppFolder());
    if (!startup.run())
        return 0;
    return app.exec();
}
