/*
 * Gives a frameless window the edge behaviour a system frame would give it. The owner forwards its
 * mouse events to surfacePressed, surfaceMoved and surfaceReleased, which choose between a
 * window-system resize on the edge band and a move through SurfaceMove in the interior. m_resizing
 * and m_dragging record which of the two is under way. An edge resize is marked ended once the
 * size has stopped changing for 400 ms, and the resizeEnded callback then runs. maximize and
 * restore swap the geometry with the screen's available area and emit maximizedChanged.
 */
#include "shell/BorderlessFrame.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
// Width of the sizing band in pixels. For a window 100 wide, x from 0 to 3 counts as left and x 97
// and above counts as right.
constexpr int Band = 3;
}

BorderlessFrame::BorderlessFrame(QWidget *window, std::function<void()> resizeEnded)
    : QObject(window), m_window(window), m_resizeEnded(std::move(resizeEnded))
{
    m_resizeSettled.setSingleShot(true);
    m_resizeSettled.setInterval(400);
    // Clears the resize state once no size change has arrived for 400 ms, then reports the end.
    connect(&m_resizeSettled, &QTimer::timeout, this, [this] {
        m_resizing = false;
        if (m_resizeEnded)
            m_resizeEnded();
    });
}

void BorderlessFrame::windowResized()
{
    // Each size change during an edge resize restarts the timer, so the callback runs once, after
    // the last change.
    if (m_resizing)
        m_resizeSettled.start();
}

Qt::Edges BorderlessFrame::EdgesAt(const QPoint &pos, const QSize &size)
{
    Qt::Edges edges;
    // Left wins over right and top over bottom, so a window narrower than both bands together
    // still reports only one horizontal edge.
    if (pos.x() <= Band)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= size.width() - Band)
        edges |= Qt::RightEdge;
    if (pos.y() <= Band)
        edges |= Qt::TopEdge;
    else if (pos.y() >= size.height() - Band)
        edges |= Qt::BottomEdge;
    return edges;
}

Qt::CursorShape BorderlessFrame::CursorFor(Qt::Edges edges)
{
    // Top-left and bottom-right share one diagonal cursor; top-right and bottom-left share the
    // other.
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (edges == Qt::LeftEdge || edges == Qt::RightEdge)
        return Qt::SizeHorCursor;
    if (edges == Qt::TopEdge || edges == Qt::BottomEdge)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

void BorderlessFrame::HitTestEdges(Action action, const QPoint &pos)
{
    // The cursor is reset first, so a release always leaves the arrow.
    m_window->setCursor(Qt::ArrowCursor);
    if (action == Release) {
        // While a drag is under way, clearing the resize flag is left to the settle timer.
        if (m_resizing && !m_dragging)
            m_resizing = false;
        return;
    }
    const Qt::Edges edges = EdgesAt(pos, m_window->size());
    m_window->setCursor(CursorFor(edges));
    if (action == Press && edges) {
        QWindow *handle = m_window->windowHandle();
        // Resizing counts as started only if a native window exists and the window system accepts
        // the resize.
        m_resizing = handle && handle->startSystemResize(edges);
    }
}

void BorderlessFrame::surfacePressed(const QPoint &pos, Qt::MouseButtons buttons)
{
    // Ends any earlier move before the new press is judged.
    m_surfaceMove.released();
    // Nothing moves or resizes while the window is maximized or when the left button is not down.
    if (m_maximized || !(buttons & Qt::LeftButton))
        return;
    if (!EdgesAt(pos, m_window->size())) {
        m_surfaceMove.pressed(buttons);
        return;
    }
    HitTestEdges(Press, pos);
    m_dragging = false;
}

void BorderlessFrame::surfaceMoved(const QPoint &pos, Qt::MouseButtons buttons)
{
    const bool leftHeld = buttons & Qt::LeftButton;
    // The band cursor applies only with no left button held and with the pointer inside the
    // window's rectangle, which is grown by one pixel on the right and bottom.
    const bool onBand = QRect(QPoint(0, 0), m_window->size()).adjusted(0, 0, 1, 1).contains(pos)
        && EdgesAt(pos, m_window->size()) && !leftHeld;
    if (onBand) {
        HitTestEdges(Hover, pos);
        m_dragging = false;
        return;
    }
    m_window->setCursor(Qt::ArrowCursor);
    m_dragging = true;
    const int w = m_window->width();
    // For a window 100 wide, it moves only for x from 4 to 96 and y above 3; y is not checked
    // against the bottom edge.
    if (!m_maximized && pos.y() > Band && pos.x() > Band && pos.x() < w - Band)
        m_surfaceMove.moved(m_window, buttons);
}

void BorderlessFrame::surfaceReleased(const QPoint &pos)
{
    m_surfaceMove.released();
    HitTestEdges(Release, pos);
    m_dragging = false;
}

void BorderlessFrame::LimitWindowSize(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    const QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    // A non-positive maximum is replaced by the full screen size, not the available area.
    if (maxWidth <= 0 && screen)
        maxWidth = screen->size().width();
    if (maxHeight <= 0 && screen)
        maxHeight = screen->size().height();
    m_window->setMinimumSize(minWidth, minHeight);
    m_window->setMaximumSize(maxWidth, maxHeight);
}

void BorderlessFrame::maximize()
{
    if (m_maximized)
        return;
    const QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    // Saved before the geometry changes, so restore can return to it.
    m_normalGeometry = m_window->geometry();
    m_maximized = true;
    if (screen)
        m_window->setGeometry(screen->availableGeometry());
    emit maximizedChanged(true);
}

void BorderlessFrame::restore()
{
    if (!m_maximized)
        return;
    m_maximized = false;
    // If the saved rectangle is not valid, the geometry stays as it is, but the signal is still
    // emitted.
    if (m_normalGeometry.isValid())
        m_window->setGeometry(m_normalGeometry);
    emit maximizedChanged(false);
}

void BorderlessFrame::RoundWindowCorners(QWidget *window)
{
    QPainterPath path;
    // The outline lies on the window's own edges, so that all four corners are cut.
    path.addRoundedRect(QRectF(0, 0, window->width(), window->height()), 2, 2);
    window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}
