#pragma once
#include <QObject>
#include <QString>
#include <functional>

// The player as the desktop's media controls show it.
struct MediaControlsState {
    enum Status { Stopped, Playing, Paused };
    Status status = Stopped;
    int track = 0;          // changes with every media loaded; 0 while nothing is loaded
    QString title;          // as the player's title label shows it
    QString url;            // the file or address that plays
    qint64 lengthUs = 0;    // 0 while unknown
    double volume = 1.0;    // 0..1
    bool canGoNext = false; // the next episode is known
    bool fullScreen = false; // the video fills the screen

    bool operator==(const MediaControlsState &o) const
    {
        return status == o.status && track == o.track && title == o.title && url == o.url && lengthUs == o.lengthUs
               && volume == o.volume && canGoNext == o.canGoNext && fullScreen == o.fullScreen;
    }
    bool operator!=(const MediaControlsState &o) const { return !(*this == o); }
};

// The desktop's media controls (media keys, the desktop's player panel, playerctl): they
// see what the client publishes and send the user's commands back as signals.
class MediaControls : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaControls() override = default;

    // Shows the player's state to the desktop; only what changed is announced.
    virtual void publish(const MediaControlsState &state) = 0;
    // Where the desktop reads the play position (microseconds) when it asks for it.
    virtual void setPositionReader(std::function<qint64()> reader) = 0;
    // Tells the desktop that the play position jumped to `positionUs`.
    virtual void announceSeek(qint64 positionUs) = 0;

signals:
    void playRequested();
    void pauseRequested();
    void playPauseRequested();
    void stopRequested();
    void nextRequested();
    // Moves the position by `offsetUs` (negative: back).
    void seekRequested(qint64 offsetUs);
    // Moves the position of the media playing now to `positionUs`.
    void positionRequested(qint64 positionUs);
    void volumeRequested(double volume);
    void raiseRequested();
    // Puts the video in full screen (true) or back in the window (false).
    void fullScreenRequested(bool fullScreen);
    void quitRequested();
};
