#include "platform/webengine/RendererMemoryGuard.h"

#include <QFile>
#include <QWebEnginePage>

#include <signal.h>

qint64 RendererMemoryGuard::limitBytes()
{
    bool ok = false;
    const qint64 mib = qEnvironmentVariable("ZORBIDUD_RENDERER_LIMIT_MB").toLongLong(&ok);
    return (ok && mib > 0 ? mib : DefaultLimitMiB) * 1024 * 1024;
}

qint64 RendererMemoryGuard::residentBytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

RendererMemoryGuard::RendererMemoryGuard(QWebEnginePage *page)
    : QObject(page), m_page(page), m_limit(limitBytes())
{
    m_timer.setInterval(CheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &RendererMemoryGuard::check);
    m_timer.start();
}

void RendererMemoryGuard::check()
{
    const qint64 pid = m_page->renderProcessPid();
    if (pid <= 0)
        return;
    if (residentBytes(pid) > m_limit)
        ::kill(pid_t(pid), SIGKILL);
}
