#pragma once
#include <QObject>
#include <QSocketNotifier>

// Turns the desktop's and the terminal's requests to end the program (SIGTERM at
// logout or from a script, SIGINT from Ctrl-C, SIGHUP when the terminal closes) into
// one signal on the user-interface thread, so the program can quit in order.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    // Catches the three signals from now on; one object per program.
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    // Emitted on the user-interface thread, once per signal received.
    void quitRequested(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};
