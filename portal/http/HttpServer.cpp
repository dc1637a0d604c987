/*
 * Accepts TCP connections on the loopback interface, creates one self-deleting HttpConnection per
 * socket and counts the ones still alive. Per sender it keeps the connections still waiting for a
 * request head, in arrival order, so one sender cannot hold every slot. Connections call back into
 * it as a friend: headDone when the head arrives or the connection ends, answer to check the Host
 * and reach the handler, and writeLogLine for the log.
 */
#include "http/HttpServer.h"
#include "core/http/HostCheck.h"
#include "http/HttpConnection.h"
#include "core/http/HttpLimits.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTextStream>

HttpServer::HttpServer(Handler handler, QObject *parent)
    : QObject(parent), m_handler(std::move(handler)), m_idleTimeoutMs(HttpLimits::IdleTimeoutMs),
      m_headTimeoutMs(HttpLimits::HeadTimeoutMs)
{
    // This bounds the queue QTcpServer keeps before nextPendingConnection; m_open separately
    // counts connections in service.
    m_server.setMaxPendingConnections(HttpLimits::MaxConnections);
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::acceptConnections);
}

bool HttpServer::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

quint16 HttpServer::port() const
{
    return m_server.serverPort();
}

void HttpServer::setLog(QTextStream *log)
{
    m_log = log;
}

void HttpServer::acceptConnections()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // Once MaxConnections are open, each further socket is closed at once, without any answer.
        if (m_open >= HttpLimits::MaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_open;
        auto *connection = new HttpConnection(socket, this);
        // The count drops only when the connection object is actually destroyed after its
        // deleteLater.
        connect(connection, &QObject::destroyed, this, [this] { --m_open; });
        headStarted(connection);
    }
}

QString HttpServer::senderOf(const HttpConnection *connection)
{
    // Anyone on this machine may send from any 127.x.y.z: all of loopback is one sender.
    const QHostAddress peer(connection->peer());
    return peer.isLoopback() ? QStringLiteral("loopback") : connection->peer();
}

void HttpServer::headStarted(HttpConnection *connection)
{
    // One sender cannot hold every connection with heads it never finishes: its oldest
    // unfinished one makes room, so the others (and its own new ones) are still served.
    QList<HttpConnection *> &waiting = m_waitingHeads[senderOf(connection)];
    // The oldest is taken off the list before cutOff, so the headDone that cutOff triggers finds
    // nothing to remove.
    HttpConnection *oldest = waiting.size() >= HttpLimits::MaxWaitingHeadsPerPeer ? waiting.takeFirst() : nullptr;
    waiting.append(connection);
    if (oldest)
        oldest->cutOff();
}

void HttpServer::headDone(HttpConnection *connection)
{
    const auto found = m_waitingHeads.find(senderOf(connection));
    if (found == m_waitingHeads.end())
        return;
    found->removeOne(connection);
    // Empty lists are erased so the hash only holds senders with pending heads.
    if (found->isEmpty())
        m_waitingHeads.erase(found);
}

HttpResponse HttpServer::answer(const HttpRequest &request) const
{
    if (!IsLoopbackHost(request.host, port()))
        return HttpResponse::text(403, "Forbidden: this portal answers only to 127.0.0.1, localhost or [::1].\n");
    // The port check already passed, so only a Host without a port is extended: "localhost"
    // becomes "localhost:8431", and "[::1]" becomes "[::1]:8431".
    if (request.host.endsWith(u']') || !request.host.contains(u':')) {
        // The addresses the portal writes (media, live TV) need the port the client came in on.
        HttpRequest withPort = request;
        withPort.host += u':' + QString::number(port());
        return m_handler(withPort);
    }
    return m_handler(request);
}

void HttpServer::writeLogLine(const QString &peer, const HttpRequest &request, int status, qint64 bytes, qint64 ms)
{
    if (!m_log)
        return;
    // The target is cut to 300 bytes before masking; "[^&]*" still masks a mima value that the cut
    // shortened.
    QByteArray target = request.target.left(300);
    static const QRegularExpression password(QStringLiteral("([?&]mima=)[^&]*"));
    // For example, "?user=a&mima=secret" is logged as "?user=a&mima=***".
    target = QString::fromLatin1(target).replace(password, QStringLiteral("\\1***")).toLatin1();
    if (request.target.size() > 300)
        target += "...";
    *m_log << QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) << ' ' << peer << ' '
           << (request.method.isEmpty() ? QByteArray("-") : request.method.left(16)) << ' '
           << (target.isEmpty() ? QByteArray("-") : target) << ' ' << status << ' ' << bytes << "B "
           << ms << "ms\n";
    // Flushing each line keeps the log current if the process is killed.
    m_log->flush();
}
