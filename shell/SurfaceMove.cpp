/*
 * Keeps one armed flag: pressed sets it, the first moved with the left button consumes it, and
 * released clears it.
 */
#include "shell/SurfaceMove.h"

#include <QWidget>
#include <QWindow>

void SurfaceMove::pressed(Qt::MouseButtons buttons)
{
    m_armed = buttons & Qt::LeftButton;
}

bool SurfaceMove::moved(QWidget *window, Qt::MouseButtons buttons)
{
    if (!m_armed || !(buttons & Qt::LeftButton))
        return false;
    m_armed = false;
    QWindow *handle = window->windowHandle();
    // False when the window has no native handle yet or the platform refuses the move.
    return handle && handle->startSystemMove();
}

void SurfaceMove::released()
{
    m_armed = false;
}
