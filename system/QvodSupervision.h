#pragma once
#include "history/DownloadFiles.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

class ProcessControl;
class TerminalLink;
struct MainState;

// Keeps the peer-to-peer terminal (zorbidud-terminal) there when the client needs it.
// `QvodFolder` is the terminal program's folder, with a trailing "/", kept in S_q/qvodw.
// "Running" means the terminal answers on its control socket. A started terminal downloads
// into the folder that "QvodPlayer.xml" of the player engine names, finds peers through the
// portal's tracker, and listens on the socket the client reaches it by. The player
// application of the original system has no counterpart here.
class QvodSupervision : public QObject
{
    Q_OBJECT
public:
    QvodSupervision(MainState &state, TerminalLink &terminal, ProcessControl &processes, const QString &settingsPath,
                    const DownloadPlaces &places = DownloadPlaces::standard(), QObject *parent = nullptr);

    // The terminal program: $ZORBIDUD_TERMINAL when set, else zorbidud-terminal beside the client's program.
    static QString TerminalProgram();

    // At start-up and after each hand-off: unless S_q/qvodqi is 1, notes the terminal's folder
    // and starts the terminal when it is not running; records the folder in S_q/qvodw.
    void QvodStartupRule();
    // Before an episode plays: starts the terminal when it is not running. `readFolder` fills
    // `QvodFolder` from S_q/qvodw first when it is still unknown (history entries do not).
    void StartTerminalIfNotRunning(bool readFolder);
    // True when the quit is to end the terminal (S_q/qvodk is 2); read before playback stops.
    bool terminalEndsAtQuit() const;
    // Asks the terminal to end in order (the quit, when S_q/qvodk is 2).
    void EndTerminal();

    // The arguments a started terminal gets.
    QStringList terminalArguments() const;

private:
    void startTerminal();

    MainState &m_state;
    TerminalLink &m_terminal;
    ProcessControl &m_processes;
    QString m_settingsPath;
    DownloadPlaces m_places;
    QElapsedTimer m_lastStart;
};
