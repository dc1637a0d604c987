#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

class PlayerControl;
class QLabel;
class QSlider;
class QToolButton;
class QWidget;

// The controls over the video in full screen: play/pause, the seek bar, the time, the
// volume and the way back. They show when the mouse moves and hide after two seconds of
// stillness. A double-click on the video goes to full screen (the way back is the
// player's own: Esc or a double-click).
class FullScreenControls : public QObject
{
    Q_OBJECT
public:
    // `playPause` and `enterFullScreen` are the transport bar's own actions; `volumeShown`
    // tells the window's volume bar that the volume changed.
    FullScreenControls(PlayerControl &player, std::function<void()> playPause, std::function<void()> enterFullScreen,
                       std::function<void()> volumeShown, QObject *parent = nullptr);

    // The bar of controls (a child of the video), for tests.
    QWidget *bar() const { return m_bar; }
    // How long the controls stay after the mouse stops, in milliseconds.
    static constexpr int HideAfterMs = 2000;

protected:
    bool eventFilter(QObject *target, QEvent *event) override;

private:
    bool inFullScreen() const;
    void showForAWhile();
    void hideUnlessHovered();
    void place();
    void refresh();

    PlayerControl &m_player;
    std::function<void()> m_playPause;
    std::function<void()> m_enterFullScreen;
    std::function<void()> m_volumeShown;
    QWidget *m_video;
    QWidget *m_bar;
    QToolButton *m_play;
    QSlider *m_seek;
    QLabel *m_time;
    QSlider *m_volume;
    QToolButton *m_leave;
    QTimer m_hide;
    QTimer m_refresh;
    bool m_refreshing = false;  // the bar shows the player's values; not the user's change
};
