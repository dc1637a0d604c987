#pragma once
#include "platform/MediaControls.h"

#include <QObject>
#include <functional>

class IdleInhibitor;
class SeekVolumeKeys;
class TransportBar;
struct MainState;
struct MainWidgets;

// The player as the desktop sees it: the desktop's media controls show what plays and
// drive the transport bar, and the screen stays on while a video plays.
class DesktopPlayback : public QObject
{
    Q_OBJECT
public:
    DesktopPlayback(MainWidgets &w, MainState &state, TransportBar &transport, SeekVolumeKeys &volume,
                    MediaControls &controls, IdleInhibitor &idle, std::function<void()> quit, QObject *parent = nullptr);

    // Shows the player's state now to the desktop and keeps the screen on while a video plays.
    void refresh();
    // What the desktop is shown now.
    MediaControlsState currentState() const;

    // The desktop's commands: the transport bar's play, pause and stop.
    void play();
    void pause();
    void stop();
    // The next episode, as the end of this one would start it.
    void next();
    // Moves the play position by `offsetUs`, or to `positionUs`.
    void seekBy(qint64 offsetUs);
    void seekTo(qint64 positionUs);
    // Sets the volume (0..1) and shows it on the volume bar.
    void setVolume(double volume);
    // Brings the window up in front.
    void raiseWindow();
    // Puts the video in full screen or back in the window.
    void setFullScreen(bool fullScreen);

private:
    bool playing() const;

    MainWidgets &w;
    MainState &m_state;
    TransportBar &m_transport;
    SeekVolumeKeys &m_volume;
    MediaControls &m_controls;
    IdleInhibitor &m_idle;
    QString m_lastMedia;   // address and title of the media counted as the current track
    int m_track = 0;
};
