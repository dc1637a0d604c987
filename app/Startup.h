#pragma once
#include "platform/Platform.h"

#include <QString>
#include <memory>

class BA1;
class HistoryStore;

// What the program does before the user sees it: hands the command line over when
// another copy runs, checks for the player, prepares config.ini, the history files and
// their pages, registers "zorb://" once, and shows the main window.
class Startup
{
public:
    // `commandLine` is what the program was started with ("" for nothing).
    Startup(const Platform &platform, const QString &folder, const QString &commandLine = QString());
    ~Startup();

    // Runs the start procedure; false when the program must end (no player engine, or
    // another copy runs: it was handed this copy's command line).
    bool run();

    // Creates or repairs config.ini, the history files and the page assets, and clears what
    // writes cut short by a crash left beside them; returns S_q/ni_x.
    QString prepareFolder();

    // True when another copy was running, whether or not it took this copy's command line.
    bool isLaterCopy() const;
    // True when another copy was running and got this copy's command line.
    bool handedOver() const;

    // The main window, created when start-up first needs it.
    BA1 *mainWindow();
    HistoryStore &history() { return *m_history; }

    // The question offering the player's download page when the player does not work here.
    static QString PlayerMissingTitle();
    static QString PlayerMissingText();

private:
    Platform m_platform;
    QString m_folder;
    QString m_commandLine;
    std::unique_ptr<HistoryStore> m_history;
    std::unique_ptr<BA1> m_mainWindow;
    bool m_laterCopy = false;
    bool m_handedOver = false;
};
