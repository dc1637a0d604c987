/*
 * Serves in-memory bodies over HTTP on the loopback interface, with one response per connection.
 * The constructor listens and ties each accepted socket's readyRead to serve(). serve() parses the
 * request head, records the request count and Range header per path, and answers 404, 416, 200 or
 * 206. The body then goes out from a QTimer owned by the socket, in slices sized from the
 * throttle. The connection closes after the last slice, or earlier at a cut set by
 * cutFirstTransfer.
 */
#include "MediaServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

MediaServer::MediaServer(QObject *parent) : QTcpServer(parent)
{
    // No port is given, so the system picks a free one; url() reads it back through serverPort().
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
    });
}

void MediaServer::addMedia(const QString &path, const QByteArray &body)
{
    m_media.insert(path, body);
}

QString MediaServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void MediaServer::serve(QTcpSocket *socket)
{
    if (!socket->canReadLine() || socket->property("busy").toBool())
        return;
    const QByteArray head = socket->peek(8192);
    if (!head.contains("\r\n\r\n"))
        return;
    // Marks the socket so that bytes arriving after this head never start a second response;
    // readAll then drops whatever remains of the request.
    socket->setProperty("busy", true);
    socket->readAll();
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    const QString path = QString::fromLatin1(lines.value(0).split(' ').value(1));
    QByteArray range;
    for (const QByteArray &line : lines)
        if (line.toLower().startsWith("range:"))
            range = line.mid(6).trimmed();
    ++m_requests[path];
    m_ranges.insert(path, range);

    if (!m_media.contains(path)) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const QByteArray &body = m_media[path];
    qint64 first = 0;
    QByteArray status = "200 OK";
    QByteArray extra;
    if (range.startsWith("bytes=")) {
        // Only the start of the range is read: "bytes=1000-" gives first 1000, and the reply runs
        // from there to the last byte of the body.
        first = range.mid(6, range.indexOf('-') - 6).toLongLong();
        if (first >= body.size()) {
            socket->write("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        status = "206 Partial Content";
        extra = "Content-Range: bytes " + QByteArray::number(first) + '-' + QByteArray::number(body.size() - 1) + '/'
                + QByteArray::number(body.size()) + "\r\n";
    }
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: application/octet-stream\r\nAccept-Ranges: bytes\r\n"
                  + extra + "Content-Length: " + QByteArray::number(body.size() - first)
                  + "\r\nConnection: close\r\n\r\n");

    qint64 end = body.size();
    if (m_cuts.contains(path))
        end = qMin(end, first + m_cuts.take(path));
    // Ten ticks a second: a throttle of 40000 sends 4000 bytes every 100 ms. Without a throttle,
    // the whole rest goes out in one tick.
    const qint64 step = m_throttle > 0 ? qMax(1, m_throttle / 10) : end - first;
    auto next = std::make_shared<qint64>(first);
    auto *timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [this, path, socket, timer, next, end, step, body] {
        if (*next >= end) {
            timer->stop();
            if (end < body.size())
                emit transferCut(path);
            socket->disconnectFromHost();
            return;
        }
        const qint64 n = qMin(step, end - *next);
        socket->write(body.constData() + *next, n);
        *next += n;
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    timer->start(m_throttle > 0 ? 100 : 0);
}
