#include "platform/procfs/ProcProcessControl.h"

#include "app/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <signal.h>
#include <sys/stat.h>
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
    return QProcess::startDetached(program, arguments);
}
