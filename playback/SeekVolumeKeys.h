#pragma once
#include <QObject>

class StatusMonitor;
class TransportBar;
struct MainState;
struct MainWidgets;

// The seek bar, the volume bar and the player's keys (space, arrows). Pointer positions
// are in pixels of the widget pressed.
class SeekVolumeKeys : public QObject
{
    Q_OBJECT
public:
    SeekVolumeKeys(MainWidgets &w, MainState &state, TransportBar &transport, StatusMonitor &monitor,
                   QObject *parent = nullptr);

    // Seek bar: track pressed / released, thumb dragged / released, progress bar pressed / released.
    void gunt_MouseDown(int x);
    void gunt_MouseUp();
    void gunt1_MouseMove(int x);
    void gunt1_MouseUp();
    void huan_MouseDown(int x);
    void huan_MouseUp();
    // Volume bar: track pressed, fill pressed, thumb dragged.
    void yin_MouseDown(int x);
    void bo_y_MouseDown(int x);
    void bo_v_MouseMove(int x);
    // A key pressed while the window has the focus; true when the player used it.
    bool keyPressed(int key);
    // Places the volume thumb and fill for the player's volume.
    void showVolume();

    static constexpr int SpaceKey = 32, LeftKey = 37, UpKey = 38, RightKey = 39, DownKey = 40;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int seekRange() const;
    int volumeRange() const;
    void seekToThumb(int pullBack);
    void soundOn();
    void setVolumeThumb(int left);
    void showVolumeText();

    MainWidgets &w;
    MainState &m_state;
    TransportBar &m_transport;
    StatusMonitor &m_monitor;
};
