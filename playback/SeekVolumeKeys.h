#pragma once
#include <QObject>

#include <functional>

class StatusMonitor;
class TransportBar;
struct MainState;
struct MainWidgets;

// The seek bar, the volume bar and the player's keys: space and the arrows, F full screen,
// M mute, "[" and "]" slower and faster, S a screenshot; the mouse wheel over the video sets
// the volume. The keys work in full screen too. Pointer positions are in pixels of the
// widget pressed.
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
    // A key pressed while the window or the full-screen video has the focus; true when the
    // player used it.
    bool keyPressed(int key);
    // Where the notice of a saved screenshot goes (besides the status strip).
    void setNotice(std::function<void(const QString &)> notice) { m_notice = std::move(notice); }
    // Places the volume thumb and fill for the player's volume.
    void showVolume();

    static constexpr int SpaceKey = 32, LeftKey = 37, UpKey = 38, RightKey = 39, DownKey = 40;
    static constexpr int FKey = 70, MKey = 77, SKey = 83, SlowerKey = 219, FasterKey = 221;  // "[" "]"
    // The playback speeds "[" and "]" step through.
    static constexpr double Speeds[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int seekRange() const;
    int volumeRange() const;
    void seekToThumb(int pullBack);
    void soundOn();
    void setVolumeThumb(int left);
    void showVolumeText();
    void stepSpeed(int step);
    void saveScreenshot();

    MainWidgets &w;
    MainState &m_state;
    TransportBar &m_transport;
    StatusMonitor &m_monitor;
    std::function<void(const QString &)> m_notice;
};
