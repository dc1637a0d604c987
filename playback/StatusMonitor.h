#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class Continuation;
class TransportBar;
class Tray;
struct MainState;
struct MainWidgets;

// Once a second: mirrors the player's state in the status strip, the play button, the
// time label, the seek thumb and the download bar; notices the end of a media, starts
// preparing the next episode, makes the one resume seek, and restarts a stalled connection.
class StatusMonitor : public QObject
{
    Q_OBJECT
public:
    StatusMonitor(MainWidgets &w, MainState &state, TransportBar &transport, Continuation &continuation, Tray &tray,
                  const QString &settingsPath, QObject *parent = nullptr);

    // One tick of the status timer.
    void Timer1_Timer();
    // The engine says the media reached its end: the end is handled at once, as the status
    // tick and the end-of-playback tick would handle it, once.
    void MediaEnded();
    // Shows a balloon notice from the notification-area icon.
    void ShowTrayBalloon(const QString &text);
    // Shows a short text in the status strip, kept there for a few seconds of ticks.
    void ShowNotice(const QString &text);
    // Places the seek thumb and the time label for a position and a length.
    void showPosition(int position, int duration);

    int lastDownloadRate() const { return m_lastDownloadRate; }
    bool reconnectDone() const { return m_reconnectDone; }

    // The title of the client's balloons.
    static QString BalloonTitle();

private:
    bool noticeHeld() const;
    bool balloonsOn() const;

    MainWidgets &w;
    MainState &m_state;
    TransportBar &m_transport;
    Continuation &m_continuation;
    Tray &m_tray;
    QString m_settingsPath;
    int m_lastDownloadRate = 0;
    int m_lastPlayState = 0;
    bool m_reconnectDone = false;
    QElapsedTimer m_noticeShown;  // since the strip shows a notice of ShowNotice
};
