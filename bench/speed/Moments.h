#pragma once
#include <QList>
#include <QString>

#include <functional>

// Seconds on the system's monotonic clock (the clock of the client's "%{time boot}").
double Now();

// Runs the event loop until `done` holds or `seconds` pass; false on time-out.
bool WaitUntil(const std::function<bool()> &done, double seconds);
// Runs the event loop for a while.
void Pause(double seconds);

// One thing a process said at a moment: the client's player event log ("playing <media>"),
// or one of mpv's events ("playback-restart").
struct Moment {
    double at = 0;
    QString what;
    QString media;
};

// The moments seen so far.
class Moments
{
public:
    void add(const Moment &m) { m_list.append(m); }
    // The first moment `what` after `since` whose media contains `media`; at 0 when none.
    Moment find(const QString &what, double since, const QString &media = QString()) const;
    // The last moment `what` said so far; at 0 when none.
    Moment last(const QString &what) const;
    // How often `what` was said.
    int count(const QString &what) const;
    // Each moment on a line, in seconds after `origin`.
    QString describe(double origin) const;

private:
    QList<Moment> m_list;
};
