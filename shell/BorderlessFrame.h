#pragma once
#include "shell/SurfaceMove.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <functional>

class QWidget;

// What the missing system frame would do: a 3-pixel sizing band on every edge with the
// right cursors, moving the window by its bare surface, maximizing within the work area,
// and rounded corners.
class BorderlessFrame : public QObject
{
    Q_OBJECT
public:
    enum Action { Hover = 0, Press = 1, Release = 2 };

    // `window` is the frameless window; `resizeEnded` runs after an edge resize (saves the size).
    BorderlessFrame(QWidget *window, std::function<void()> resizeEnded);

    // The edge (or corner) under a point of the surface; no edge off the band.
    static Qt::Edges EdgesAt(const QPoint &pos, const QSize &size);
    // The cursor for an edge or corner.
    static Qt::CursorShape CursorFor(Qt::Edges edges);

    // Sets the cursor for the zone under the pointer; a press on the band starts the
    // window system's resize of that edge.
    void HitTestEdges(Action action, const QPoint &pos);

    // The window changed size; an edge resize counts as ended once the size settles.
    void windowResized();

    // The window's own press, move and release on its bare surface (a press and a move
    // with the left button move the window, once per press).
    void surfacePressed(const QPoint &pos, Qt::MouseButtons buttons);
    void surfaceMoved(const QPoint &pos, Qt::MouseButtons buttons);
    void surfaceReleased(const QPoint &pos);

    // Keeps the window within the work area (maximum size = the work area).
    void LimitWindowSize(int minWidth, int minHeight, int maxWidth, int maxHeight);
    // Maximizes within the work area, or returns to the size it had before.
    void maximize();
    void restore();
    bool isMaximized() const { return m_maximized; }

    // Clips a window to a rectangle with slightly rounded corners.
    static void RoundWindowCorners(QWidget *window);

    bool resizing() const { return m_resizing; }
    bool dragging() const { return m_dragging; }

signals:
    // The window was maximized (true) or returned to its size before (false), by any command.
    void maximizedChanged(bool maximized);

private:
    QWidget *m_window;
    std::function<void()> m_resizeEnded;
    QTimer m_resizeSettled;
    bool m_resizing = false;
    bool m_dragging = false;
    SurfaceMove m_surfaceMove;
    bool m_maximized = false;
    QRect m_normalGeometry;
};
