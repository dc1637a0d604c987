/*
 * Builds a shown main window on the fake platform inside a fresh temporary folder, for tests that
 * drive it through its widgets and read back its settings. The constructor writes the start files
 * before it makes the history store and the window, which both work over that folder. Members are
 * declared home first and window last, so the folder outlives everything and the window is
 * destroyed before the history store it holds.
 */
#pragma once
#include "TempHome.h"
#include "app/BA1.h"
#include "core/settings/Settings.h"
#include "history/HistoryStore.h"
#include "platform/doubles/FakePlatform.h"

#include <QtTest>
#include <memory>

// A main window on the platform doubles in a fresh application folder, shown.
struct MainWindowFixture {
    explicit MainWindowFixture(
        const QByteArray &config = "[S_q]\r\nts=1\r\nquit=2\r\ns_size=2\r\nh_w=15000\r\nh_h=9000\r\ns_pao=2\r\ns_h=2\r\ns_bo=2\r\n")
    {
        home.write("config.ini", config);
        home.write("date.dat", "\r\n");
        home.write("date_f.dat", "\r\n");
        history = std::make_unique<HistoryStore>(home.path());
        window = std::make_unique<BA1>(fake.platform(), *history, home.file("config.ini"));
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get());
        player = fake.player.last;
    }
    MainWidgets &w() { return window->widgets(); }
    MainState &state() { return window->state(); }
    // Web view "Web<number>" of the window, made now when nothing needed it before.
    FakeWebView *view(int number) { return static_cast<FakeWebView *>(window->web(number)); }
    QString setting(const char *section, const char *key) const
    {
        // Reads config.ini afresh each call; a missing key reads as "0", which tests treat as
        // nothing stored.
        return ReadSetting(home.file("config.ini"), section, key, "0");
    }

    TempHome home;
    FakePlatform fake;
    std::unique_ptr<HistoryStore> history;
    std::unique_ptr<BA1> window;
    FakePlayer *player = nullptr;
    bool exposed = false;
};
