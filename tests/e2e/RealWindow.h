#pragma once
#include "TempHome.h"
#include "app/RealPlatform.h"
#include "app/Startup.h"
#include "platform/doubles/FakeServices.h"

#include <QJsonObject>

#include <memory>

class BA1;

// The client started on its real engines in a fresh application folder. The message
// boxes and the power-off are the test's (a test never powers the machine off).
struct RealWindow {
    // Starts the client against the portal at `serviceUrl`, with `config` as its config.ini
    // when given (as left by an earlier run).
    explicit RealWindow(const QString &serviceUrl, const QByteArray &config = QByteArray());
    ~RealWindow();

    BA1 &window();

    TempHome home;
    LocalInstanceLink instance;
    RealPlatform real{instance};
    FakeDialogs dialogs;
    FakePowerControl power;
    FakeTray tray;
    std::unique_ptr<Startup> startup;
    bool started = false;
};

// Ends the test program cleanly; every end-to-end test calls it before its application starts.
// The test's copies of the client and its terminal live in a private runtime folder, and a
// terminal left running is asked to end when the test program does.
void PrepareEndToEndTest();

// The answer of the test's terminal (on the default control socket) to one request ({} when
// none answers).
QJsonObject AskTerminal(const QJsonObject &request);

// Clicks the first element the selector finds in the page a view shows, as a user would;
// false when no such element appeared within 20 s.
bool ClickInPage(BA1 &window, int view, const QString &selector);

// What a script run in the page a web view shows gives back; an invalid value when the view
// is no web view or its page did not answer within the time given (milliseconds).
QVariant PageValue(QWidget *view, const QString &script, int timeout = 20000);
// The same for the window's view with that number.
QVariant PageValue(BA1 &window, int view, const QString &script, int timeout = 20000);
