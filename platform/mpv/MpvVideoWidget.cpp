#include "platform/mpv/MpvVideoWidget.h"

#include <QKeyEvent>
#include <QOpenGLContext>
#include <QWindow>

#include <mpv/render_gl.h>

namespace {

void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

void onRenderUpdate(void *widget)
{
    QMetaObject::invokeMethod(static_cast<MpvVideoWidget *>(widget), "takeFrame", Qt::QueuedConnection);
}

} // namespace

MpvVideoWidget::MpvVideoWidget(mpv_handle *mpv, QWidget *parent) : QOpenGLWidget(parent), m_mpv(mpv)
{
    setObjectName(QStringLiteral("QvodC"));
    setFocusPolicy(Qt::StrongFocus);
}

MpvVideoWidget::~MpvVideoWidget()
{
    releaseRenderContext();
}

void MpvVideoWidget::releaseRenderContext()
{
    if (!m_render)
        return;
    makeCurrent();
    freeRenderContext();
    doneCurrent();
}

void MpvVideoWidget::initializeGL()
{
    // The context goes away when the widget changes its top-level window (full screen).
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MpvVideoWidget::releaseRenderContext,
            Qt::UniqueConnection);

    mpv_opengl_init_params gl{procAddress, nullptr};
    const char *api = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(api)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_render, m_mpv, params) < 0) {
        m_render = nullptr;
        qWarning("libmpv: no OpenGL render context; the video stays black");
        return;
    }
    mpv_render_context_set_update_callback(m_render, onRenderUpdate, this);
    emit renderContextReady();
}

void MpvVideoWidget::paintGL()
{
    if (!m_render)
        return;
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * ratio), int(height() * ratio), 0};
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
}

void MpvVideoWidget::takeFrame()
{
    const QWindow *window = this->window()->windowHandle();
    if (isVisible() && !visibleRegion().isEmpty() && window && window->isExposed()) {
        update();  // drawn at the next paint
        return;
    }
    // Covered (the cover picture between two media), hidden or minimised, the surface gets
    // no paint, while libmpv waits for each frame to be taken before it goes on, so that a
    // media started meanwhile would start late: the frame is taken without drawing it.
    if (!m_render || !context())
        return;
    makeCurrent();
    int skip = 1, block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
    doneCurrent();
}

void MpvVideoWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        emit leaveFullScreenRequested();
        return;
    }
    QOpenGLWidget::keyPressEvent(event);
}

void MpvVideoWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (isFullScreen()) {
        emit leaveFullScreenRequested();
        return;
    }
    QOpenGLWidget::mouseDoubleClickEvent(event);
}

void MpvVideoWidget::freeRenderContext()
{
    if (!m_render)
        return;
    mpv_render_context_free(m_render);
    m_render = nullptr;
}
