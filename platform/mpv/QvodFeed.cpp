/*
 * Feeds the player one media from a terminal reached through TerminalLink. attach asks the
 * terminal to add the address and then asks for its status; on success source() gives the stream
 * address, or the downloaded file once the download is complete. A timer polls the status. A poll
 * left unanswered, or a failed stillFed, marks the feed lost and attaches again, and
 * sourceReady(true) reports the return. m_asking keeps attach and poll from asking while a
 * question is pending. phase() and refusal() turn the last status into a PlaybackFacts::Download
 * and a message.
 */
#include "platform/mpv/QvodFeed.h"

#include <QCoreApplication>
#include <QFileInfo>

using Download = PlaybackFacts::Download;

QvodFeed::QvodFeed(TerminalLink &link, const QvodAddress &address, QObject *parent)
    : QObject(parent), m_link(link), m_address(address)
{
    // The timer also runs while unattached, so poll keeps retrying attach.
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &QvodFeed::poll);
}

void QvodFeed::start()
{
    // Started here so that findsNoPeer counts from the start even if no status ever reports a
    // peer.
    m_sincePeer.start();
    m_poll.start();
    attach();
}

void QvodFeed::attach()
{
    // One question at a time: a terminal that takes questions and answers none (stopped, hung)
    // is not asked again until the last question gave up.
    if (m_asking)
        return;
    m_asking = true;
    m_link.addLater(m_address.text, false, this, [this](const TerminalStream &answer) { added(answer); });
}

void QvodFeed::added(const TerminalStream &answer)
{
    // No answer: the next poll asks again.
    if (!answer.answered) {
        m_asking = false;
        emit terminalNeeded();
        return;
    }
    // An empty stream is final: polling stops and the feed stays unattached, so phase() gives
    // Failed.
    if (answer.stream.isEmpty()) {
        m_asking = false;
        m_refusal = answer.error.isEmpty() ? QStringLiteral("terminal refused the media") : answer.error;
        qWarning("player: %s", qPrintable(m_refusal));
        m_poll.stop();
        return;
    }
    // m_asking stays true until this second answer arrives.
    m_link.statusLater(m_address.text, heldSeconds(), this, [this, answer](const TerminalStatus &status) {
        m_asking = false;
        m_stream = answer.stream;
        m_path = answer.path;
        takeStatus(status);
        m_attached = true;
        // A finished media plays from the disk, whatever becomes of the terminal.
        m_fromFile = m_status.state == TerminalStatus::State::Complete && QFileInfo(m_path).isFile();
        if (m_fromFile)
            m_poll.stop();
        // again is true only when a lost feed comes back.
        const bool again = m_lost;
        m_lost = false;
        emit sourceReady(again);
    });
}

void QvodFeed::poll()
{
    if (!m_attached) {
        attach();
        return;
    }
    if (m_asking)
        return;
    m_asking = true;
    m_link.statusLater(m_address.text, heldSeconds(), this, [this](const TerminalStatus &status) {
        m_asking = false;
        if (status.answered)
            takeStatus(status);
        else
            lose();
    });
}

double QvodFeed::heldSeconds() const
{
    // -1 when no callback was set.
    return m_playerHeld ? m_playerHeld() : -1;
}

void QvodFeed::lose()
{
    // Guards against repeated losses, so m_lost is set once per break.
    if (!m_attached)
        return;
    m_attached = false;
    m_lost = true;
    attach();
}

bool QvodFeed::stillFed()
{
    // Playing from the disk never depends on the terminal.
    if (m_fromFile)
        return true;
    if (!m_attached)
        return false;
    // Asked at the end of the stream: a terminal that died breaks the stream off (and then
    // answers nothing at once), so the wait is short.
    if (m_link.status(m_address.text).answered)
        return true;
    lose();
    return false;
}

QString QvodFeed::refusal() const
{
    if (!m_refusal.isEmpty())
        return m_refusal;
    // The full-disk message takes precedence over the terminal's own problem text.
    if (m_attached && m_status.state == TerminalStatus::State::Failed && m_status.diskFull)
        return QCoreApplication::translate("QvodFeed", "下载目录所在的磁盘已满，无法继续下载。");
    if (m_attached && m_status.state == TerminalStatus::State::Failed)
        return m_status.problem.isEmpty() ? QStringLiteral("terminal gave the media up") : m_status.problem;
    return QString();
}

void QvodFeed::takeStatus(const TerminalStatus &status)
{
    m_status = status;
    // Example: with peers at 0 for m_noPeerWaitMs after the last status that had a peer,
    // findsNoPeer turns true.
    if (status.peers > 0)
        m_sincePeer.start();
}

bool QvodFeed::findsNoPeer() const
{
    return m_attached && !m_fromFile && m_status.state != TerminalStatus::State::Complete && m_status.peers == 0
           && m_sincePeer.isValid() && m_sincePeer.elapsed() >= m_noPeerWaitMs;
}

PlaybackFacts::Download QvodFeed::phase() const
{
    // A refusal or a failed terminal both end in Failed, ahead of any other state.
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
    // Only a downloading media is split by its missing-piece flag.
    return m_status.waiting ? Download::Waiting : Download::Receiving;
}

QString QvodFeed::source() const
{
    // Empty while lost as well, until attach succeeds again.
    if (!m_attached)
        return QString();
    return m_fromFile ? m_path : m_stream;
}
