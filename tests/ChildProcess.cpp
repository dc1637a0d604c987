/*
 * Helpers for tests that run other programs as child processes. WaitForOutput polls a child's
 * standard output until a pattern matches, the child ends or time runs out. EndChild stops the
 * child. Two fixed patterns pick the portal's listening address and admin token out of what it
 * prints at start.
 */
#include "ChildProcess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

QRegularExpressionMatch WaitForOutput(QProcess &child, const QRegularExpression &ready, int timeoutMs,
                                      QByteArray *output)
{
    QByteArray read;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        read += child.readAllStandardOutput();
        // The whole text read so far is matched each round, so a ready line split across two reads
        // still matches.
        const QRegularExpressionMatch match = ready.match(QString::fromUtf8(read));
        if (match.hasMatch() || deadline.hasExpired() || child.state() == QProcess::NotRunning) {
            if (output)
                *output = read;
            return match;
        }
        // Waits at most 200 ms per round so that the deadline and the child's state are checked
        // again often.
        child.waitForReadyRead(int(qMin<qint64>(200, deadline.remainingTime())));
    }
}

void EndChild(QProcess &child, int graceMs)
{
    if (child.state() == QProcess::NotRunning)
        return;
    child.terminate();
    if (!child.waitForFinished(graceMs))
        child.kill();
    child.waitForFinished(2000);
}

const QRegularExpression &PortalListening()
{
    static const QRegularExpression line(QStringLiteral("zorbidud-portal listening on (http://127\\.0\\.0\\.1:\\d+/)"));
    return line;
}

QByteArray PortalAdminToken(const QByteArray &output)
{
    static const QRegularExpression line(QStringLiteral("zorbidud-portal admin token ([0-9a-f]{32})"));
    return line.match(QString::fromUtf8(output)).captured(1).toLatin1();
}
