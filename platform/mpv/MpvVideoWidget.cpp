#include "platform/mpv/MpvVideoWidget.h"
#include "platform/mpv/MpvLibrary.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QOpenGLWidget>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace {

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

const xcb_screen_t *firstScreen(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// Makes an X window let every click and pointer move through to the window beneath,
// together with its children. (Qt's own Qt::WindowTransparentForInput would also take
// over the layout of the window's children and keep libmpv's window from showing.)
void letInputThrough(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0,
                         0, nullptr);
}

} // namespace

MpvVideoWidget::MpvVideoWidget(QWidget *parent)
    : QWidget(parent), m_place(new QWindow)
{
    setObjectName(QStringLiteral("QvodC"));
    setFocusPolicy(Qt::StrongFocus);
    // Black before the first frame and while covered, as libmpv draws around the picture.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    m_placeHolder = QWidget::createWindowContainer(m_place, this);
    m_placeHolder->setObjectName(QStringLiteral("videoSurface"));
    m_placeHolder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeHolder->setFocusPolicy(Qt::NoFocus);
    m_place->installEventFilter(this);

    // The window composes with OpenGL from the start, as it will anyway once its web
    // views show: switching later would make it again, with every native window inside.
    // A texture widget that never shows is what tells Qt so.
    if (parent)
        (new QOpenGLWidget(parent))->hide();
}

MpvVideoWidget::~MpvVideoWidget()
{
    // The player ends libmpv's video output before it deletes this widget.
    if (xcb_connection_t *connection = m_videoWindow ? x11Connection() : nullptr) {
        xcb_destroy_window(connection, m_videoWindow);
        xcb_flush(connection);
    }
}

void MpvVideoWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_surfaceReady)
        makeSurface();
    showSurfaceUnlessCovered();
    // Moved into another window, the video lies on top: its place is under the native
    // widgets shown over it (the full-screen controls).
    m_place->lower();
}

void MpvVideoWidget::makeSurface()
{
    m_placeHolder->setGeometry(rect());
    m_place->winId();
    if (xcb_connection_t *connection = x11Connection()) {
        m_videoWindow = xcb_generate_id(connection);
        const uint32_t background = firstScreen(connection)->black_pixel;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_videoWindow, xcb_window_t(m_place->winId()), 0, 0, 1, 1,
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &background);
        placeVideoWindow();
    }
    m_surfaceReady = true;
    if (m_mpv)
        handSurfaceToCore();
    emit surfaceReady();
}

void MpvVideoWidget::setCore(mpv_handle *mpv)
{
    m_mpv = mpv;
    if (m_surfaceReady)
        handSurfaceToCore();
}

void MpvVideoWidget::handSurfaceToCore()
{
    int64_t wid = m_videoWindow;
    if (!m_videoWindow || Mpv().set_property(m_mpv, "wid", MPV_FORMAT_INT64, &wid) < 0) {
        // Without a window to draw in, libmpv would open one of its own: sound only.
        qWarning("libmpv: the video needs an X11 display; sound only");
        Mpv().set_property_string(m_mpv, "vo", "null");
    }
}

bool MpvVideoWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_place && m_videoWindow) {
        if (event->type() == QEvent::PlatformSurface) {
            if (static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
                putVideoWindowAside();
            else
                placeVideoWindow();
        } else if (event->type() == QEvent::Resize) {
            fitVideoWindow();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MpvVideoWidget::placeVideoWindow()
{
    xcb_connection_t *connection = x11Connection();
    const xcb_window_t place = xcb_window_t(m_place->winId());
    letInputThrough(connection, place);
    letInputThrough(connection, m_videoWindow);
    xcb_reparent_window(connection, m_videoWindow, place, 0, 0);
    fitVideoWindow();
    xcb_map_window(connection, m_videoWindow);
    xcb_flush(connection);
}

void MpvVideoWidget::putVideoWindowAside()
{
    // The window it lies in goes away, and its children with it: libmpv's own window must
    // not, so the video's window waits under the root window, hidden.
    xcb_connection_t *connection = x11Connection();
    xcb_unmap_window(connection, m_videoWindow);
    xcb_reparent_window(connection, m_videoWindow, firstScreen(connection)->root, 0, 0);
    xcb_flush(connection);
}

void MpvVideoWidget::fitVideoWindow()
{
    xcb_connection_t *connection = x11Connection();
    const qreal ratio = m_place->devicePixelRatio();
    const uint32_t size[] = {uint32_t(qMax(1, qRound(m_place->width() * ratio))),
                             uint32_t(qMax(1, qRound(m_place->height() * ratio)))};
    xcb_configure_window(connection, m_videoWindow, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(connection);
}

void MpvVideoWidget::setCovered(bool covered)
{
    m_covered = covered;
    showSurfaceUnlessCovered();
}

void MpvVideoWidget::showSurfaceUnlessCovered()
{
    m_placeHolder->setVisible(!m_covered || isWindow());
}

void MpvVideoWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_placeHolder->setGeometry(rect());
}

void MpvVideoWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        emit leaveFullScreenRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MpvVideoWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (isFullScreen()) {
        emit leaveFullScreenRequested();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
