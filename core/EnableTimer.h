#pragma once
#include <QTimer>

// Switches a timer on. A timer that already runs keeps its count, so a tick that asks
// again every second does not keep pushing back a longer timer's first tick.
inline void EnableTimer(QTimer *timer)
{
    if (!timer->isActive())
        timer->start();
}
