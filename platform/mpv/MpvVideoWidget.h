#pragma once
#include <QWidget>

#include <cstdint>

struct mpv_handle;
class QWindow;

// The video's place in the window. libmpv's own video output draws into a native X window
// inside this widget, so a new frame never makes Qt repaint or recompose the window
// around it. That X window is the player's own, not Qt's: when Qt makes the windows
// around it again (a window closing, the window switching to OpenGL composition), it
// waits aside until there is a place for it again, and libmpv never loses it. It lets all
// input through: clicks, keys and drops reach this widget as they reach any other.
// Nothing Qt paints can lie over the video, so while the window covers it with its
// placeholder the video hides. In full screen, Esc or a double-click asks to return.
class MpvVideoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MpvVideoWidget(QWidget *parent);
    ~MpvVideoWidget() override;

    // Gives libmpv's core its window to draw in, now or once the widget has shown.
    void setCore(mpv_handle *mpv);

    // True once the video has its window (the widget has been shown once).
    bool hasSurface() const { return m_surfaceReady; }
    // Hides the video under the window's placeholder, or shows it again; in full screen
    // it always shows.
    void setCovered(bool covered);

signals:
    // The user pressed Esc or double-clicked while in full screen.
    void leaveFullScreenRequested();
    // libmpv can open the video from now on.
    void surfaceReady();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void makeSurface();
    void handSurfaceToCore();
    void placeVideoWindow();
    void putVideoWindowAside();
    void fitVideoWindow();
    void showSurfaceUnlessCovered();

    mpv_handle *m_mpv = nullptr;
    QWindow *m_place;            // Qt's native window that holds the video's window
    QWidget *m_placeHolder;      // puts m_place in this widget
    uint32_t m_videoWindow = 0;  // the X window libmpv draws in; 0 without X11
    bool m_surfaceReady = false;
    bool m_covered = false;
};
