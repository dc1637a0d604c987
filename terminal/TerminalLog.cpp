/*
 * Sends every Qt log message to a size-capped file in the state folder, and passes warnings and
 * failures on to the handler installed before it. start installs writeMessage once and opens the
 * file. writeMessage, which can run on any thread, stamps each line with UTC time and level and
 * makes room before writing. The file and handler live in globals guarded by logLock.
 */
#include "terminal/TerminalLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>

namespace {
QMutex logLock;
QFile *logFile = nullptr;
QtMessageHandler previousHandler = nullptr;
bool installed = false;

const char *levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

// Starts the file again when it is full, keeping the full one as the older half.
void makeRoom(qint64 adding)
{
    if (logFile->size() + adding <= TerminalLog::MaxBytes)
        return;
    const QString path = logFile->fileName();
    logFile->close();
    // The old ".1" goes first because QFile::rename does not overwrite an existing file.
    QFile::remove(path + QStringLiteral(".1"));
    QFile::rename(path, path + QStringLiteral(".1"));
    logFile->open(QIODevice::WriteOnly | QIODevice::Append);
}

void writeMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker locker(&logLock);
        if (logFile && logFile->isOpen()) {
            const QByteArray line = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + ' '
                + levelOf(type) + ": " + message.left(2000).toUtf8().replace('\n', ' ') + '\n';
            makeRoom(line.size());
            logFile->write(line);
            logFile->flush();
        }
    }
    // Standard error gets only the warnings and failures, as before there was a log.
    if (previousHandler && type != QtInfoMsg && type != QtDebugMsg)
        previousHandler(type, context, message);
}
}

bool TerminalLog::start(const QString &stateDir)
{
    QMutexLocker locker(&logLock);
    // The guard keeps a second start from chaining writeMessage to itself as previousHandler.
    if (!installed) {
        previousHandler = qInstallMessageHandler(writeMessage);
        installed = true;
    }
    if (stateDir.isEmpty() || !QDir().mkpath(stateDir))
        return false;
    logFile = new QFile(QDir(stateDir).filePath(QStringLiteral("terminal.log")));
    if (!logFile->open(QIODevice::WriteOnly | QIODevice::Append)) {
        delete logFile;
        logFile = nullptr;
        return false;
    }
    // A file already past MaxBytes from an earlier run is rotated now.
    makeRoom(0);
    return true;
}
