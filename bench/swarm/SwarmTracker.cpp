/*
 * Serves the Tracker's announce over a minimal HTTP server. Each connection's bytes accumulate in
 * a property on its socket until the request head parses, after which one response is written and
 * the connection closed. Only a complete request for "/announce" reaches Tracker::announce, with
 * its query and the peer's IPv4 address; a rejected head gets the parser's error status and
 * anything else a 404.
 */
#include "SwarmTracker.h"

#include "core/http/RequestParser.h"

#include <QTcpSocket>

SwarmTracker::SwarmTracker(int intervalSeconds, QObject *parent) : QObject(parent), m_tracker(intervalSeconds)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A request may arrive over several readyRead signals; keeping everything received
                // so far in the "received" property lets answer reparse the whole prefix each time
                // until the head is complete.
                socket->setProperty("received", socket->property("received").toByteArray() + socket->readAll());
                answer(socket, socket->property("received").toByteArray());
            });
        }
    });
}

bool SwarmTracker::listen(const QHostAddress &address)
{
    // Port 0 lets the system pick a free port; announceUrl reads the chosen one back from the
    // server.
    return m_server.listen(address, 0);
}

QString SwarmTracker::announceUrl() const
{
    return QStringLiteral("http://%1:%2/announce").arg(m_server.serverAddress().toString()).arg(m_server.serverPort());
}

void SwarmTracker::answer(QTcpSocket *socket, const QByteArray &received)
{
    const ParsedHead head = ParseRequestHead(received);
    if (head.state == ParsedHead::Incomplete)
        return;
    HttpResponse response = HttpResponse::text(head.state == ParsedHead::Rejected ? head.errorStatus : 404, "no\n");
    if (head.state == ParsedHead::Complete && head.request.path == "/announce")
        response = m_tracker.announce(head.request.query, QHostAddress(socket->peerAddress().toIPv4Address()).toString());
    socket->write("HTTP/1.1 " + QByteArray::number(response.status) + ' ' + HttpReasonPhrase(response.status)
                  + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(response.body.size())
                  + "\r\nConnection: close\r\n\r\n" + response.body);
    // One response per connection, matching "Connection: close"; the disconnected signal then
    // schedules the socket's deletion.
    socket->disconnectFromHost();
}
