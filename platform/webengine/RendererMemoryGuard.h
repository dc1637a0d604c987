#pragma once
#include <QObject>
#include <QTimer>

class QWebEnginePage;

// Keeps one page's renderer process within a memory limit: a page that grows without end
// (an endless document, a script that hoards memory) has its renderer stopped before it
// takes the machine's memory. The page then reports its renderer gone, as after a crash.
class RendererMemoryGuard : public QObject
{
    Q_OBJECT
public:
    // The renderer's resident memory allowed by default: a portal page needs 100 to 200 MiB,
    // so this is five times that, while leaving most of a small machine to the player.
    static constexpr qint64 DefaultLimitMiB = 1024;
    // How often the renderer's memory is looked at.
    static constexpr int CheckIntervalMs = 1000;

    // The limit in bytes: $ZORBIDUD_RENDERER_LIMIT_MB when set to a number, else the default.
    static qint64 limitBytes();
    // The resident memory of a process in bytes, or -1 when it cannot be read.
    static qint64 residentBytes(qint64 pid);

    explicit RendererMemoryGuard(QWebEnginePage *page);

private:
    void check();

    QWebEnginePage *m_page;
    QTimer m_timer;
    qint64 m_limit;
};
