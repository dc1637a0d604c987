/*
 * Serves one HTTP request over one socket and then closes. Socket signals drive the flow:
 * readyRead feeds readHead until the parsed head is complete, respond hands the answer to send (at
 * once or after a delay), and bytesWritten calls pumpFile to stream file or endless bodies as the
 * socket drains. One single-shot timer is shared by every stage and restarted on each sign of
 * progress. finish tells the server the head is no longer pending and deletes the object later;
 * the destructor writes the log line.
 */
#include "http/HttpConnection.h"
#include "core/http/HttpLimits.h"
#include "http/HttpServer.h"
#include "core/http/RequestParser.h"

#include <QHostAddress>
#include <QTcpSocket>

HttpConnection::HttpConnection(QTcpSocket *socket, HttpServer *server)
    : QObject(server), m_socket(socket), m_server(server)
{
    // The socket becomes the connection's child, so deleteLater in finish removes it too.
    m_socket->setParent(this);
    m_peer = m_socket->peerAddress().toString();
    m_clock.start();
    m_idle.setSingleShot(true);
    // Until its head is complete a client gets the shorter head timeout.
    m_idle.setInterval(qMin(server->idleTimeout(), server->headTimeout()));
    connect(&m_idle, &QTimer::timeout, this, [this] {
        // A client that sent part of a head gets a 408 instead of a bare close; respond and send
        // rearm the timer so that answer has time to go out.
        if (!m_answered && !m_received.isEmpty()) {
            respond(HttpResponse::text(408, "Request timeout\n"));
            return;
        }
        m_socket->abort(); // silent from the start, or no longer reading what it asked for
        finish();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readHead);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::finish);
    // For in-memory bodies pumpFile returns at once, because no file is open and the endless flag
    // is off.
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::pumpFile);
    m_idle.start();
}

HttpConnection::~HttpConnection()
{
    // A status of zero means nothing was sent, or a drop that send already logged, so no second
    // line is written.
    if (m_status != 0)
        m_server->writeLogLine(m_peer, m_request, m_status, m_bytes, m_clock.elapsed());
}

void HttpConnection::cutOff()
{
    m_socket->abort();
    finish();
}

void HttpConnection::readHead()
{
    // The socket is drained even after the answer, so bytes sent later do not pile up in its
    // buffer.
    const QByteArray chunk = m_socket->readAll();
    if (m_answered)
        return; // anything after the request head is ignored: one request per connection
    m_received += chunk;
    // The whole buffer is parsed again on each chunk, so a head split over several reads is still
    // seen whole.
    const ParsedHead head = ParseRequestHead(m_received);
    if (head.state == ParsedHead::Incomplete)
        return;
    m_received.clear();
    if (head.state == ParsedHead::Rejected) {
        HttpResponse response = HttpResponse::text(head.errorStatus, HttpReasonPhrase(head.errorStatus) + "\n");
        if (head.errorStatus == 405)
            response.addHeader("Allow", "GET, HEAD");
        respond(response);
        return;
    }
    m_request = head.request;
    bool mapped = false;
    const quint32 ipv4 = m_socket->peerAddress().toIPv4Address(&mapped);
    m_request.peer = mapped ? QHostAddress(ipv4).toString() : m_peer;
    respond(m_server->answer(m_request));
}

void HttpConnection::respond(const HttpResponse &response)
{
    m_answered = true;
    m_server->headDone(this);
    // The timer stays stopped during a delayed answer and only send restarts it, so a long delay
    // cannot trip the idle timeout.
    m_idle.stop();
    m_idle.setInterval(m_server->idleTimeout());
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, [this, response] { send(response); });
    else
        send(response);
}

void HttpConnection::send(const HttpResponse &response)
{
    // The status is stored before the drop check, which resets it to zero.
    m_status = response.status;
    m_idle.start(); // the client must keep taking the answer
    if (response.drop) {
        m_status = 0; // nothing was answered
        m_server->writeLogLine(m_peer, m_request, 0, 0, m_clock.elapsed());
        m_socket->abort();
        finish();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + HttpReasonPhrase(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    // An endless body has no length and ends only when the connection closes.
    if (!response.endless)
        head += "Content-Length: " + QByteArray::number(response.bodyLength()) + "\r\n";
    head += "Connection: close\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
    for (const auto &header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "\r\n";
    m_socket->write(head);

    // A HEAD request gets the full head, including the body's Content-Length, and then goes
    // straight to the disconnect at the end.
    const bool withBody = !m_request.isHead();
    if (withBody && response.endless) {
        m_endless = true;
        pumpFile();
        return;
    }
    if (withBody && response.filePath.isEmpty()) {
        m_socket->write(response.body);
        m_bytes = response.body.size();
    } else if (withBody) {
        m_file.setFileName(response.filePath);
        // The body is fileLength bytes starting at fileOffset.
        if (m_file.open(QIODevice::ReadOnly) && m_file.seek(response.fileOffset)) {
            m_fileLeft = response.fileLength;
            pumpFile();
            return;
        }
        m_socket->abort(); // the file went away between the answer and the send
        finish();
        return;
    }
    // disconnectFromHost closes only after the queued bytes are written; the disconnected signal
    // then calls finish.
    m_socket->disconnectFromHost();
}

void HttpConnection::pumpFile()
{
    if (m_endless) {
        // Goes on for as long as the client takes it.
        while (m_socket->bytesToWrite() <= HttpLimits::FileChunk) {
            m_idle.start();
            // Counts bytes queued, not bytes the client has received.
            m_bytes += HttpLimits::FileChunk;
            m_socket->write(QByteArray(HttpLimits::FileChunk, 'x'));
        }
        return;
    }
    if (!m_file.isOpen())
        return;
    // This is the same back-pressure threshold as for endless bodies: each bytesWritten tops the
    // buffer up by at most one chunk.
    if (m_socket->bytesToWrite() > HttpLimits::FileChunk)
        return; // wait until the socket drained what it holds
    if (m_fileLeft <= 0) {
        m_file.close();
        m_socket->disconnectFromHost();
        return;
    }
    // For 100000 bytes left, the first read is 65536 and the next is 34464.
    const QByteArray chunk = m_file.read(qMin(m_fileLeft, HttpLimits::FileChunk));
    // An empty read before the count reaches zero means the file got shorter, so the connection is
    // aborted.
    if (chunk.isEmpty()) {
        m_file.close();
        m_socket->abort();
        finish();
        return;
    }
    m_idle.start();
    m_fileLeft -= chunk.size();
    m_bytes += chunk.size();
    m_socket->write(chunk);
}

void HttpConnection::finish()
{
    // This covers connections that end before their head arrived; for answered ones headDone finds
    // nothing left to remove.
    m_server->headDone(this);
    m_idle.stop();
    deleteLater();
}
