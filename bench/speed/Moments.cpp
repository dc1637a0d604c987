/*
 * Time and waiting helpers on the monotonic clock, and look-ups over a list of moments kept in the
 * order they were added.
 */
#include "Moments.h"

#include <QCoreApplication>
#include <QTimer>

#include <ctime>

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

bool WaitUntil(const std::function<bool()> &done, double seconds)
{
    const double end = Now() + seconds;
    QTimer wake;  // looks again every few milliseconds, also when no event comes
    // The timer wakes processEvents every 5 ms, so done is checked again even when no event comes;
    // done is checked before the deadline on each turn.
    wake.start(5);
    while (!done()) {
        if (Now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void Pause(double seconds)
{
    WaitUntil([] { return false; }, seconds);
}

Moment Moments::find(const QString &what, double since, const QString &media) const
{
    for (const Moment &m : m_list)
        if (m.what == what && m.at >= since && m.media.contains(media))
            return m;
    // A default Moment, at 0, means none.
    return {};
}

Moment Moments::last(const QString &what) const
{
    for (auto m = m_list.crbegin(); m != m_list.crend(); ++m)
        if (m->what == what)
            return *m;
    return {};
}

int Moments::count(const QString &what) const
{
    int n = 0;
    for (const Moment &m : m_list)
        n += m.what == what;
    return n;
}

QString Moments::describe(double origin) const
{
    QString text;
    for (const Moment &m : m_list)
        text += QString::asprintf("    %8.3f s  %s %s\n", m.at - origin, qPrintable(m.what), qPrintable(m.media));
    return text;
}
