#include "platform/webengine/RendererMemoryGuard.h"

#include <QFile>
#include <QWebEnginePage>

#include <signal.h>
#include <unistd.h>

qint64 RendererMemoryGuard::limitBytes()
{
    bool ok = false;
    const qint64 mib = qEnvironmentVariable("ZORBIDUD_RENDERER_LIMIT_MB").toLongLong(&ok);
    return (ok && mib > 0 ? mib : DefaultLimitMiB) * 1024 * 1024;
}

qint64 RendererMemoryGuard::residentBytes(qint64 pid)
{
    // statm ("<size> <resident> ..." in pages) costs the kernel far less to write than status,
    // and this is read every second for every page, also while nothing else happens.
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    bool ok = false;
    const qint64 pages = statm.read(128).split(' ').value(1).toLongLong(&ok);
    return ok ? pages * ::sysconf(_SC_PAGESIZE) : -1;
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
