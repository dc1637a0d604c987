#pragma once
#include "platform/Platform.h"
#include "platform/dbus/LogindPowerControl.h"
#include "platform/dbus/MprisService.h"
#include "platform/dbus/ScreenSaverInhibitor.h"
#include "platform/local/LocalInstanceLink.h"
#include "platform/local/LocalTerminalLink.h"
#include "platform/mpv/MpvPlayerEngine.h"
#include "platform/procfs/ProcProcessControl.h"
#include "platform/qt/NetworkUrlFetcher.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/SystemTray.h"
#include "platform/webengine/WebEngineViewFactory.h"
#include "platform/xdg/XdgProtocolRegistrar.h"

// The real backends of every platform interface. Made after the application object
// (WebEngineViewFactory::prepareBeforeApplication() comes before it); the link between
// copies is made before both, so that a later copy finds out what it is first.
struct RealPlatform {
    explicit RealPlatform(LocalInstanceLink &instance);

    // Every backend, as the client takes them.
    Platform platform();

    MpvPlayerEngine player;
    WebEngineViewFactory webViews;
    QtDialogs dialogs;
    NetworkUrlFetcher fetcher;
    QtDesktop desktop;
    XdgProtocolRegistrar protocol;
    ProcProcessControl processes;
    SystemTray tray;
    LogindPowerControl power;
    LocalInstanceLink &instance;
    LocalTerminalLink terminal;
    MprisService mediaControls;
    ScreenSaverInhibitor idle;
};
