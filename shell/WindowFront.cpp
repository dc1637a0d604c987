#include "shell/WindowFront.h"

#include <QWidget>

void BringToFront(QWidget *window)
{
    // Hidden and shown again, the window comes up in front. The desktop may have restored a
    // minimised window behind the toolkit's back, leaving the "start iconic" hint of the
    // minimise on it: passing through the minimised state while hidden resets that hint,
    // so the window maps in its normal state.
    const Qt::WindowStates normal = window->windowState() & ~Qt::WindowMinimized;
    window->hide();
    window->setWindowState(normal | Qt::WindowMinimized);
    window->setWindowState(normal);
    window->show();
    window->raise();
    window->activateWindow();
}
