#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// What the benchmarks read about running processes from /proc, and how they run a
// program to its end: CPU time, memory, the process tree, thread names.
namespace ProcessFigures {

// utime + stime of one process in seconds (its dead threads included); -1 when it is gone.
double cpuSeconds(qint64 pid);
// The process and all its descendants, except any running the program named `leaveOut`
// (a file name) and what that one started.
QList<qint64> tree(qint64 root, const QString &leaveOut = QString());
// The CPU seconds of all these processes together (the ones that are gone count 0).
double cpuSeconds(const QList<qint64> &pids);
// The CPU time of every live thread of these processes in nanoseconds, by thread id, read
// from the scheduler's own count (exact, where utime and stime count 10 ms clock ticks).
QHash<qint64, qint64> threadCpuNs(const QList<qint64> &pids);
// The CPU seconds those threads used between two readings: a thread new in `after` counts
// whole, one that ended in between counts nothing (meant for quiet stretches).
double cpuSecondsBetween(const QHash<qint64, qint64> &before, const QHash<qint64, qint64> &after);

struct Memory {
    double pssMiB = 0;      // proportional share of the pages it maps
    double privateMiB = 0;  // pages no other process maps (clean and dirty)
};
// Memory of one process (zero when it is gone), or of several together.
Memory memory(qint64 pid);
Memory memory(const QList<qint64> &pids);

// The names of a process's threads ("comm"), and of its direct children.
QStringList threadNames(qint64 pid);

struct Run {
    bool ok = false;        // started and ended with exit code 0
    int exitCode = -1;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;     // peak resident set
    QStringList threads;    // every thread name seen while it ran (when watched)
};
// Runs a program to its end with the given environment ("NAME=value"; empty: this one's),
// its output to `outputFile` when given; with `watchThreads` it looks at its threads every
// few milliseconds while it runs.
Run runToEnd(const QStringList &command, const QStringList &environment = {}, const QString &outputFile = {},
             bool watchThreads = false);

// The median of the values (0 when there are none).
double median(std::vector<double> values);

// Makes an H.264/AAC test clip of this size, length and video bit rate with ffmpeg unless
// it exists; its path, or "" when ffmpeg failed.
QString makeClip(const QString &path, int width, int height, int seconds, int kbps);

} // namespace ProcessFigures
