/*
 * Serves one player's HTTP request for a media's bytes, reading them from the downloaded file as
 * the engine reports them readable. readHead checks the request head, writes the response headers
 * and starts pump; pump writes chunks while the socket has room and, at a byte not yet on disk,
 * hurries the engine and waits for mediaChanged. setWaiting keeps the media's waitingReads count
 * in step, and finish, reached on disconnect, timeout or failure, deletes the connection.
 */
#include "terminal/StreamConnection.h"

#include "core/http/ByteRange.h"
#include "core/http/HostCheck.h"
#include "core/http/RequestParser.h"
#include "terminal/StreamServer.h"
#include "terminal/TorrentEngine.h"

#include <QTcpSocket>

namespace {
// The player sends its request at once; a connection without one soon is closed.
constexpr int HeadTimeoutMs = 2000;
// Chunk is the most one file read takes; SendBuffer caps the bytes queued unsent, so pump resumes
// on bytesWritten instead of queueing the whole range.
constexpr qint64 Chunk = 64 * 1024;
constexpr qint64 SendBuffer = 512 * 1024;

QByteArray contentTypeOf(const QString &fileName)
{
    const QString name = fileName.toLower();
    if (name.endsWith(QLatin1String(".mp4")) || name.endsWith(QLatin1String(".m4v")))
        return "video/mp4";
    if (name.endsWith(QLatin1String(".webm")))
        return "video/webm";
    if (name.endsWith(QLatin1String(".mkv")))
        return "video/x-matroska";
    return "application/octet-stream";
}

// Only 40 lowercase hex characters pass, so a path carrying an uppercase hash is answered 404.
bool isInfoHash(const QByteArray &text)
{
    if (text.size() != 40)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}
}

StreamConnection::StreamConnection(QTcpSocket *socket, StreamServer *server)
    : QObject(server), m_socket(socket), m_server(server)
{
    socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &StreamConnection::readHead);
    connect(m_socket, &QTcpSocket::disconnected, this, &StreamConnection::finish);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &StreamConnection::pump);
    connect(&m_timer, &QTimer::timeout, this, &StreamConnection::finish);
    m_timer.start(HeadTimeoutMs);
}

StreamConnection::~StreamConnection()
{
    setWaiting(false);
}

MediaEntry *StreamConnection::entry() const
{
    return m_server->engine()->find(m_infoHash);
}

int StreamConnection::waitingForRequestMs() const
{
    return m_timer.isActive() ? HeadTimeoutMs - m_timer.remainingTime() : 0;
}

void StreamConnection::drop()
{
    // abort discards unsent bytes instead of waiting for them to go out, as disconnectFromHost
    // would.
    m_socket->abort();
    finish();
}

bool StreamConnection::requestLineMayCarryToken() const
{
    const qsizetype lineEnd = m_received.indexOf('\n');
    if (lineEnd < 0)
        return true;  // not whole yet: the head's own limits and the timeout apply
    // In "GET /<token>/<hash> HTTP/1.1" the second space-separated field is the target; a missing
    // field yields an empty array, which fails the test.
    const QByteArray target = m_received.left(lineEnd).split(' ').value(1);
    return target.startsWith('/' + m_server->token() + '/');
}

void StreamConnection::readHead()
{
    if (m_streaming) {
        m_socket->readAll(); // one request per connection
        return;
    }
    m_received += m_socket->readAll();
    // A request without the token ends here, before its head is even whole.
    if (!requestLineMayCarryToken())
        return answerError(404);
    const ParsedHead head = ParseRequestHead(m_received);
    if (head.state == ParsedHead::Incomplete)
        return;
    if (head.state == ParsedHead::Rejected)
        return answerError(head.errorStatus);
    const HttpRequest &request = head.request;
    if (!IsLoopbackHost(request.host, m_server->port()))
        return answerError(403);
    const QList<QByteArray> parts = request.path.split('/');
    // Splitting "/<token>/<hash>" gives an empty part, the token and the hash, so any extra path
    // segment makes more than three parts and is refused.
    if (parts.size() != 3 || !parts.at(0).isEmpty() || parts.at(1) != m_server->token() || !isInfoHash(parts.at(2)))
        return answerError(404);
    m_infoHash = parts.at(2);
    MediaEntry *media = entry();
    if (!media)
        return answerError(404);
    if (!m_server->admit(this))
        return answerError(503);
    const qint64 size = media->address.size;
    // The range is resolved against the media's full size, not what has arrived; bytes not yet on
    // disk are waited for in pump.
    const ByteRange range = ResolveByteRange(request.headers.value("range"), size);
    if (range.kind == ByteRange::Unsatisfiable)
        return answerError(416, "Content-Range: bytes */" + QByteArray::number(size) + "\r\n");

    QByteArray answer = range.kind == ByteRange::Partial ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    answer += "Content-Type: " + contentTypeOf(media->address.fileName) + "\r\n";
    answer += "Content-Length: " + QByteArray::number(range.length()) + "\r\n";
    answer += "Accept-Ranges: bytes\r\n";
    if (range.kind == ByteRange::Partial)
        answer += "Content-Range: bytes " + QByteArray::number(range.first) + '-' + QByteArray::number(range.last)
            + '/' + QByteArray::number(size) + "\r\n";
    answer += "Connection: close\r\nCache-Control: no-store\r\n\r\n";
    m_socket->write(answer);
    // A HEAD request gets the headers only; disconnectFromHost closes after they are written, and
    // the disconnected signal then runs finish.
    if (request.isHead()) {
        m_socket->disconnectFromHost();
        return;
    }
    qInfo().noquote() << m_infoHash << "streamed from byte" << range.first;
    m_offset = range.first;
    m_last = range.last;
    m_streaming = true;
    // Stopping the timer lifts the two-second limit, so a stream may wait for pieces as long as it
    // needs.
    m_timer.stop();
    // Connected only for a streaming request; onMediaChanged ignores other media, and signals that
    // come while this connection is not waiting.
    connect(m_server->engine(), &TorrentEngine::mediaChanged, this, &StreamConnection::onMediaChanged);
    pump();
}

void StreamConnection::answerError(int status, const QByteArray &extraHeader)
{
    // No further input is parsed once an error is decided. The body is only the status code, so
    // Content-Length is its digit count, 3.
    disconnect(m_socket, &QTcpSocket::readyRead, this, &StreamConnection::readHead);
    qInfo().noquote() << "stream request refused:" << status;
    const QByteArray code = QByteArray::number(status);
    m_socket->write("HTTP/1.1 " + code + " Error\r\nContent-Type: text/plain\r\nContent-Length: "
                    + QByteArray::number(code.size()) + "\r\n" + extraHeader + "Connection: close\r\n\r\n" + code);
    m_socket->disconnectFromHost();
}

void StreamConnection::onMediaChanged(const QByteArray &infoHash)
{
    if (infoHash == m_infoHash && m_waiting)
        pump();
}

void StreamConnection::pump()
{
    if (!m_streaming || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    TorrentEngine *engine = m_server->engine();
    MediaEntry *media = entry();
    if (!media || !media->failure.isEmpty()) { // the media was removed or failed: the player gets no more of it
        m_socket->abort();
        return finish();
    }
    const qint64 sentBefore = m_offset;
    // The loop stops at the range's end or once 512 KiB are queued; bytesWritten calls pump again
    // as the socket drains.
    while (m_offset <= m_last && m_socket->bytesToWrite() < SendBuffer) {
        const qint64 ready = engine->readableUntil(media, m_offset);
        if (ready <= m_offset) {
            // The engine says when the piece arrives (or the media goes): no polling meanwhile.
            engine->hurry(media, m_offset);
            setWaiting(true);
            return;
        }
        setWaiting(false);
        if (!m_file.isOpen()) {
            m_file.setFileName(media->path);
            if (!m_file.open(QIODevice::ReadOnly)) {
                m_socket->abort();
                return finish();
            }
        }
        // At offset 100 with bytes ready up to 50000 and a range ending at 1000000, min(65536,
        // 49900, 999901) reads 49900 bytes; near the end the range's last byte bounds the read.
        const qint64 length = std::min({Chunk, ready - m_offset, m_last + 1 - m_offset});
        if (!m_file.seek(m_offset)) {
            m_socket->abort();
            return finish();
        }
        const QByteArray bytes = m_file.read(length);
        if (bytes.isEmpty()) {
            m_socket->abort();
            return finish();
        }
        m_socket->write(bytes);
        m_offset += bytes.size();
    }
    if (m_offset > sentBefore)
        engine->reading(media, m_offset);
    if (m_offset > m_last)
        m_socket->disconnectFromHost(); // after the last bytes went out
}

void StreamConnection::setWaiting(bool waiting)
{
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    if (MediaEntry *media = entry())
        media->waitingReads += waiting ? 1 : -1;
}

void StreamConnection::finish()
{
    // Undoing the wait first keeps waitingReads from counting a connection that is gone, and
    // deleteLater lets the signal that called finish return before the object is freed.
    setWaiting(false);
    m_streaming = false;
    m_timer.stop();
    deleteLater();
}
