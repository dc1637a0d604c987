/*
 * Reads per-process figures straight from Linux /proc files and runs a child to its end with
 * posix_spawnp and wait4. statFields parses /proc/<pid>/stat for cpuSeconds and tree; threadCpuNs
 * reads per-thread schedstat counters that cpuSecondsBetween subtracts; memory sums smaps_rollup
 * lines. A reader whose file cannot be opened gives an empty list, zero or -1, so a caller can sum
 * over pids that may have ended. runToEnd can also sample thread names while it waits, and
 * makeClip builds test media with ffmpeg.
 */
#include "ProcessFigures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char **environ;

namespace ProcessFigures {

namespace {

// The fields of /proc/<pid>/stat after the command name.
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The command name is in parentheses and may itself hold spaces or ')', so the split starts
    // two bytes after the last ')'; index 0 is then the state, 1 the parent pid, 11 utime and 12
    // stime.
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

std::vector<QByteArray> bytesOf(const QStringList &list)
{
    std::vector<QByteArray> bytes;
    for (const QString &s : list)
        bytes.push_back(s.toLocal8Bit());
    return bytes;
}

std::vector<char *> pointersTo(std::vector<QByteArray> &bytes)
{
    std::vector<char *> pointers;
    for (QByteArray &b : bytes)
        pointers.push_back(b.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

double cpuSeconds(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    // Fewer than 13 fields means the file was unreadable or cut short, reported as -1.
    if (fields.size() <= 12)
        return -1;
    // Example: 250 + 50 ticks at 100 ticks per second give 3.0 s.
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

QList<qint64> tree(qint64 root, const QString &leaveOut)
{
    QList<qint64> found{root};
    QList<QPair<qint64, qint64>> parents;  // (pid, parent) of every process
    const auto entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        const QList<QByteArray> fields = number ? statFields(pid) : QList<QByteArray>();
        if (fields.size() > 1)
            parents.append({pid, fields.at(1).toLongLong()});
    }
    // Breadth-first: found grows while it is walked, so grandchildren are reached through their
    // parents; a left-out process is never added, so nothing it started is reached either.
    for (int i = 0; i < found.size(); ++i)
        for (const auto &[pid, parent] : parents)
            if (parent == found.at(i) && !found.contains(pid)
                && (leaveOut.isEmpty()
                    || QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName() != leaveOut))
                found << pid;
    return found;
}

double cpuSeconds(const QList<qint64> &pids)
{
    double sum = 0;
    for (qint64 pid : pids)
        sum += std::max(0.0, cpuSeconds(pid));
    return sum;
}

QHash<qint64, qint64> threadCpuNs(const QList<qint64> &pids)
{
    QHash<qint64, qint64> threads;
    for (qint64 pid : pids) {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString &tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile schedstat(tasks + u'/' + tid + QStringLiteral("/schedstat"));
            if (schedstat.open(QIODevice::ReadOnly))  // "<ns on the CPU> <ns waiting> <slices>"
                threads.insert(tid.toLongLong(), schedstat.readAll().split(' ').value(0).toLongLong());
        }
    }
    return threads;
}

double cpuSecondsBetween(const QHash<qint64, qint64> &before, const QHash<qint64, qint64> &after)
{
    qint64 ns = 0;
    for (auto t = after.cbegin(); t != after.cend(); ++t)
        ns += t.value() - before.value(t.key(), 0);
    return double(ns) / 1e9;
}

Memory memory(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    Memory m;
    if (!rollup.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        // smaps_rollup gives kB, so 2048 kB becomes 2.0 MiB.
        const double mib = parts.at(1).toDouble() / 1024.0;
        if (parts.at(0) == "Pss:")
            m.pssMiB = mib;
        else if (parts.at(0) == "Private_Clean:" || parts.at(0) == "Private_Dirty:")
            m.privateMiB += mib;
    }
    return m;
}

Memory memory(const QList<qint64> &pids)
{
    Memory sum;
    for (qint64 pid : pids) {
        const Memory m = memory(pid);
        sum.pssMiB += m.pssMiB;
        sum.privateMiB += m.privateMiB;
    }
    return sum;
}

QStringList threadNames(qint64 pid)
{
    QStringList names;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const auto entries = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &tid : entries) {
        QFile comm(tasks + u'/' + tid + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromLocal8Bit(comm.readAll().trimmed());
    }
    return names;
}

Run runToEnd(const QStringList &command, const QStringList &environment, const QString &outputFile, bool watchThreads)
{
    std::vector<QByteArray> args = bytesOf(command), env = bytesOf(environment);
    // argv and envp point into args and env, which must stay alive until the spawn; each list ends
    // with a null pointer.
    std::vector<char *> argv = pointersTo(args), envp = pointersTo(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray output = outputFile.toLocal8Bit();
    if (!outputFile.isEmpty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // Standard error is duplicated onto the same opened file, so both streams share it.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    Run run;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(),
                                     environment.isEmpty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    for (;;) {
        // With watchThreads, WNOHANG returns 0 while the child runs, so the loop samples thread
        // names every 3 ms; otherwise it blocks until the child ends.
        const pid_t ended = wait4(pid, &status, watchThreads ? WNOHANG : 0, &usage);
        if (ended == pid)
            break;
        if (ended < 0)
            return run;
        for (const QString &name : threadNames(pid))
            if (!run.threads.contains(name))
                run.threads << name;
        usleep(3000);
    }
    run.wallSeconds = clock.nsecsElapsed() / 1e9;
    // A child killed by a signal has no exit status and gets -1, so ok stays false.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.ok = run.exitCode == 0;
    // rusage of the waited child gives user plus system time, seconds and microseconds summed
    // separately.
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // ru_maxrss is in KiB, so dividing by 1024 gives MiB.
    run.peakMiB = usage.ru_maxrss / 1024.0;
    return run;
}

// Values are taken by copy, so sorting leaves the caller's vector untouched.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Odd count takes the middle: {3,1,2} gives 2; even averages the two middles: {4,1,3,2} gives
    // 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString makeClip(const QString &path, int width, int height, int seconds, int kbps)
{
    // A non-empty file at path is reused without running ffmpeg.
    if (QFileInfo(path).size() > 0)
        return path;
    QDir().mkpath(QFileInfo(path).path());
    // ffmpeg writes to a side file that is renamed only on success, so path never holds a
    // half-written clip.
    const QString partial = path + QStringLiteral(".part.mp4");
    const QStringList args{"-hide_banner", "-loglevel", "error", "-y",
                           "-f", "lavfi", "-i", QStringLiteral("testsrc2=size=%1x%2:rate=25").arg(width).arg(height),
                           "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100",
                           "-t", QString::number(seconds), "-c:v", "libx264", "-preset", "veryfast",
                           "-pix_fmt", "yuv420p", "-b:v", QStringLiteral("%1k").arg(kbps),
                           "-c:a", "aac", "-b:a", "96k", "-movflags", "+faststart", partial};
    if (QProcess::execute(QStringLiteral("ffmpeg"), args) != 0 || !QFile::rename(partial, path))
        return QString();
    return path;
}

} // namespace ProcessFigures
