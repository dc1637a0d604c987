#include "platform/procfs/ProcProcessControl.h"

#include "core/text/FileNameText.h"
#include "core/files/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program name of a process: the file name of its first argument, else its comm.
QString programName(const QString &procDir)
{
    const QByteArray cmdline = ReadWholeFile(procDir + QStringLiteral("/cmdline")).value_or(QByteArray());
    const QByteArray first = cmdline.left(cmdline.indexOf('\0'));
    if (!first.isEmpty())
        return QFileInfo(QString::fromUtf8(first)).fileName();
    return QString::fromUtf8(ReadWholeFile(procDir + QStringLiteral("/comm")).value_or(QByteArray()).trimmed());
}

bool ownedByMe(const QString &procDir)
{
    struct stat info {};
    return ::stat(QFile::encodeName(procDir).constData(), &info) == 0 && info.st_uid == ::getuid();
}

// Collects the program's exit status once it ends, so that it leaves no zombie behind.
void reapWhenEnded(pid_t pid)
{
    const int handle = int(::syscall(SYS_pidfd_open, pid, 0));
    if (handle < 0)
        return;
    auto *notifier = new QSocketNotifier(handle, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, handle, pid] {
        ::waitpid(pid, nullptr, WNOHANG);
        notifier->setEnabled(false);   // before its descriptor goes
        ::close(handle);
        notifier->deleteLater();
    });
}

} // namespace

QList<qint64> ProcProcessControl::findProcessByName(const QString &name)
{
    QList<qint64> ids;
    const qint64 self = ::getpid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        const QString dir = QStringLiteral("/proc/") + entry;
        if (numeric && pid != self && ownedByMe(dir) && programName(dir) == name)
            ids << pid;
    }
    return ids;
}

int ProcProcessControl::killProcessByName(const QString &name)
{
    int ended = 0;
    for (const qint64 pid : findProcessByName(name)) {
        if (::kill(pid_t(pid), SIGTERM) == 0)
            ++ended;
    }
    return ended;
}

bool ProcProcessControl::startProgram(const QString &program, const QStringList &arguments)
{
    // posix_spawn shares this process's memory with the child until it runs the program, so a
    // start costs the same however big the client has grown (a fork of it took tens of ms on
    // the window's thread). The program gets a session of its own and none of our descriptors.
    QByteArrayList words{FileNameToBytes(program)};
    for (const QString &argument : arguments)
        words << FileNameToBytes(argument);
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed)
        return false;
    reapWhenEnded(pid);
    return true;
}
