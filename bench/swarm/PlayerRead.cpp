#include "PlayerRead.h"

#include <QTcpSocket>

namespace {
constexpr double StartSeconds = 2.0;   // media in hand before the player starts
constexpr double ResumeSeconds = 1.0;  // media in hand before a stalled player goes on
constexpr int TickMs = 10;
}

PlayerRead::PlayerRead(qint64 bytesPerSecond, qint64 mediaSize, QObject *parent)
    : QObject(parent), m_rate(bytesPerSecond), m_size(mediaSize)
{
    m_ticker.setInterval(TickMs);
    connect(&m_ticker, &QTimer::timeout, this, &PlayerRead::tick);
}

void PlayerRead::start(QTcpSocket *socket, const QByteArray &path, qint64 offset, const QElapsedTimer &clock)
{
    m_socket = socket;
    socket->setParent(this);
    // Bytes the player does not take stay in the kernel's buffers, as they would for a player.
    socket->setReadBufferSize(256 * 1024);
    m_offset = offset;
    m_clock = clock;
    connect(socket, &QTcpSocket::readyRead, this, &PlayerRead::read);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        // Bytes still buffered are taken first, so an early close is judged on everything that
        // actually arrived.
        read();
        if (!m_finished && m_offset + m_received < m_size)
            end(QStringLiteral("the stream ended after %1 bytes").arg(m_received));
    });
    socket->write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(socket->peerPort())
                  + "\r\nRange: bytes=" + QByteArray::number(offset) + "-\r\n\r\n");
    m_ticker.start();
}

void PlayerRead::setPaused(bool paused)
{
    m_paused = paused;
    if (paused) {
        m_ticker.stop();
        return;
    }
    // lastTick restarts at the resume time, so the paused time does not move the playhead.
    m_lastTick = m_clock.nsecsElapsed() / 1e9;
    m_ticker.start();
    read();
}

double PlayerRead::secondsWhenReceived(qint64 bytes) const
{
    for (const auto &arrival : m_arrivals)
        if (arrival.first >= bytes)
            return arrival.second;
    return -1;
}

void PlayerRead::read()
{
    if (m_paused || !m_socket)
        return;
    QByteArray bytes = m_socket->readAll();
    if (!m_inBody) {
        m_head += bytes;
        const int end = m_head.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Characters 9 to 11 of a line such as "HTTP/1.1 206 Partial Content" give the status.
        const int status = m_head.mid(9, 3).toInt();
        if (status != 200 && status != 206)
            return this->end(QStringLiteral("the stream answered ") + QString::fromLatin1(m_head.left(end)));
        m_inBody = true;
        // Body bytes that came in with the head are kept and counted.
        bytes = m_head.mid(end + 4);
        m_head.clear();
    }
    if (bytes.isEmpty())
        return;
    m_hash.addData(bytes);
    m_received += bytes.size();
    m_arrivals.append({m_received, m_clock.nsecsElapsed() / 1e9});
    tick();
}

void PlayerRead::tick()
{
    if (m_finished || !m_failure.isEmpty())
        return;
    const double now = m_clock.nsecsElapsed() / 1e9;
    const qint64 length = m_size - m_offset;
    if (m_firstMediaSeconds < 0) {
        // E.g. at 500000 bytes/s, playback needs 1000000 bytes first, or the whole rest if that is
        // shorter.
        if (m_received < std::min<qint64>(length, qint64(StartSeconds * m_rate)))
            return;
        m_firstMediaSeconds = now;
        m_playing = true;
        m_lastTick = now;
        return;
    }
    if (m_playing) {
        m_playhead += (now - m_lastTick) * m_rate;
        if (m_playhead >= length) {
            m_finished = true;
            m_ticker.stop();
            emit ended();
            return;
        }
        // The playhead is clamped to what has arrived, and a stall is counted.
        if (m_playhead >= m_received) {
            m_playhead = m_received;
            m_playing = false;
            m_stallStart = now;
            ++m_stalls;
        }
    } else if (m_received >= std::min<double>(length, m_playhead + ResumeSeconds * m_rate)) {
        m_playing = true;
        m_stallSeconds += now - m_stallStart;
        // Each stall records when it started, where it stood in media seconds from the file's
        // start, and how long it lasted.
        m_stallList.append({m_stallStart, (m_offset + m_playhead) / m_rate, now - m_stallStart});
    }
    m_lastTick = now;
}

void PlayerRead::end(const QString &failure)
{
    m_failure = failure;
    m_ticker.stop();
    emit ended();
}
