#include "platform/mpv/QvodFeed.h"

#include <QFileInfo>

using Download = PlaybackFacts::Download;

QvodFeed::QvodFeed(TerminalLink &link, const QvodAddress &address, QObject *parent)
    : QObject(parent), m_link(link), m_address(address)
{
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &QvodFeed::poll);
}

void QvodFeed::start()
{
    m_poll.start();
    attach();
}

void QvodFeed::attach()
{
    const TerminalStream answer = m_link.add(m_address.text, false);
    if (!answer.answered) {
        emit terminalNeeded();
        return;
    }
    if (answer.stream.isEmpty()) {
        m_refusal = answer.error.isEmpty() ? QStringLiteral("terminal refused the media") : answer.error;
        qWarning("player: %s", qPrintable(m_refusal));
        m_poll.stop();
        return;
    }
    m_stream = answer.stream;
    m_path = answer.path;
    m_status = m_link.status(m_address.text);
    m_attached = true;
    // A finished media plays from the disk, whatever becomes of the terminal.
    m_fromFile = m_status.state == TerminalStatus::State::Complete && QFileInfo(m_path).isFile();
    if (m_fromFile)
        m_poll.stop();
    const bool again = m_lost;
    m_lost = false;
    emit sourceReady(again);
}

void QvodFeed::poll()
{
    if (!m_attached) {
        attach();
        return;
    }
    checkTerminal();
}

bool QvodFeed::checkTerminal()
{
    const TerminalStatus status = m_link.status(m_address.text);
    if (status.answered) {
        m_status = status;
        return true;
    }
    m_attached = false;
    m_lost = true;
    attach();
    return false;
}

bool QvodFeed::stillFed()
{
    if (m_fromFile)
        return true;
    return m_attached && checkTerminal();
}

QString QvodFeed::refusal() const
{
    if (!m_refusal.isEmpty())
        return m_refusal;
    if (m_attached && m_status.state == TerminalStatus::State::Failed)
        return m_status.problem.isEmpty() ? QStringLiteral("terminal gave the media up") : m_status.problem;
    return QString();
}

PlaybackFacts::Download QvodFeed::phase() const
{
    if (!refusal().isEmpty())
        return Download::Failed;
    if (!m_attached)
        return m_lost ? Download::Lost : Download::Connecting;
    switch (m_status.state) {
    case TerminalStatus::State::Metadata: return Download::Metadata;
    case TerminalStatus::State::Connecting: return Download::Connecting;
    case TerminalStatus::State::Complete: return Download::Complete;
    case TerminalStatus::State::Lost: return Download::Reconnecting;
    case TerminalStatus::State::Failed: return Download::Failed;
    case TerminalStatus::State::Downloading: break;
    }
    return m_status.waiting ? Download::Waiting : Download::Receiving;
}

QString QvodFeed::source() const
{
    if (!m_attached)
        return QString();
    return m_fromFile ? m_path : m_stream;
}
