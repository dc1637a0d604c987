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
    // and starts the terminal when it does not answer; records the folder in S_q/qvodw.
    void QvodStartupRule();
    // Before an episode plays: starts the terminal when it does not answer. `readFolder` fills
    // `QvodFolder` from S_q/qvodw first when it is still unknown (history entries do not).
    // The terminal is asked without waiting; one that takes the question and never answers
    // (stopped, hung) gets one replacement, no more, until it ends or answers again.
    void StartTerminalIfNotRunning(bool readFolder);
    // The player lost the terminal while it played: as above, and the status strip is told once.
    void TerminalLost();
    // True when the quit is to end the terminal (S_q/qvodk is 2); read before playback stops.
    bool terminalEndsAtQuit() const;
    // Asks the terminal to end in order (the quit, when S_q/qvodk is 2).
    void EndTerminal();

    // The arguments a started terminal gets.
    QStringList terminalArguments() const;

    // What the status strip says when the terminal died and is started again, or does not answer.
    static QString RestartNotice();
    static QString StoppedNotice();

signals:
    // A short text for the status strip.
    void notice(const QString &text);

private:
    void startTerminal();
    void startUnlessAnswering(bool duringPlayback);
    bool knowsFolder(bool readFolder);

    MainState &m_state;
    TerminalLink &m_terminal;
    ProcessControl &m_processes;
    QString m_settingsPath;
    DownloadPlaces m_places;
    QElapsedTimer m_lastStart;
    bool m_replacementStarted = false;  // started since the terminal last answered
    bool m_lossTold = false;            // the strip was told of the loss since it last answered
};
