#pragma once
#include <QOpenGLWidget>

struct mpv_handle;
struct mpv_render_context;

// The surface libmpv draws the video on, through its OpenGL render API. In full screen,
// Esc or a double-click asks to return.
class MpvVideoWidget : public QOpenGLWidget
{
    Q_OBJECT
public:
    MpvVideoWidget(mpv_handle *mpv, QWidget *parent);
    ~MpvVideoWidget() override;

    // True once libmpv can draw here (the widget has been shown once).
    bool hasRenderContext() const { return m_render; }

signals:
    // The user pressed Esc or double-clicked while in full screen.
    void leaveFullScreenRequested();
    // libmpv can draw from now on.
    void renderContextReady();

protected:
    void initializeGL() override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private slots:
    void releaseRenderContext();
    // libmpv has a frame for the surface.
    void takeFrame();

private:
    void freeRenderContext();

    mpv_handle *m_mpv;
    mpv_render_context *m_render = nullptr;
};
