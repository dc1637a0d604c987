/*
 * Bundles one instance of every test double. A test builds a single FakePlatform, hands platform()
 * to the client, and then scripts or inspects each double directly through its field.
 */
#pragma once
#include "platform/Platform.h"
#include "platform/doubles/FakeDesktopSession.h"
#include "platform/doubles/FakePlayer.h"
#include "platform/doubles/FakeServices.h"
#include "platform/doubles/FakeTerminalLink.h"
#include "platform/doubles/FakeWebView.h"

// Every platform double in one place, handed to the client as its Platform.
struct FakePlatform {
    FakeWebViewFactory webViews;
    FakePlayerEngine player;
    FakeDialogs dialogs;
    FakeUrlFetcher fetcher;
    FakeDesktop desktop;
    FakeProtocolRegistrar protocol;
    FakeProcessControl processes;
    FakeTray tray;
    FakePowerControl power;
    FakeInstanceLink instance;
    FakeTerminalLink terminal;
    FakeMediaControls mediaControls;
    FakeIdleInhibitor idle;

    // The returned Platform holds pointers into this struct, so the struct must outlive every use
    // of them.
    Platform platform()
    {
        return Platform{&webViews, &player, &dialogs, &fetcher, &desktop, &protocol, &processes, &tray, &power, &instance, &terminal,
                        &mediaControls, &idle};
    }
};
