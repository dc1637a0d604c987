/*
 * Speaks HTTP/1.1 directly over a QTcpSocket, so the request target goes out exactly as the caller
 * wrote it. Fetch builds the Host header from QUrl and sends a one-shot GET with Connection:
 * close. It then collects bytes until one of these happens: Parse reports the reply complete, the
 * size cap is passed, the socket closes or errors, or the deadline fires. Parse and Unchunk are
 * pure functions over everything received so far, and are re-run on each read.
 */
#include "platform/qt/WireHttpGet.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

// Room allowed for the status line and headers, on top of the body cap, when deciding to stop
// reading.
constexpr qint64 MaxHeadBytes = 16 * 1024;

// Undoes "chunked" transfer coding; false while the body is incomplete or when it is malformed.
bool Unchunk(const QByteArray &coded, QByteArray *body)
{
    qsizetype at = 0;
    for (;;) {
        const qsizetype lineEnd = coded.indexOf("\r\n", at);
        if (lineEnd < 0)
            return false;
        bool numeric = false;
        // The size is hex, and any chunk extension after ';' is ignored; for example, "1a;x=1"
        // gives 26.
        const qint64 size = coded.mid(at, lineEnd - at).split(';').first().trimmed().toLongLong(&numeric, 16);
        // A chunk counts only when its data and its trailing CRLF are both there, so a partial
        // chunk reads as incomplete rather than as a short body.
        if (!numeric || size < 0 || lineEnd + 2 + size + 2 > coded.size())
            return false;
        if (size == 0)
            return true;
        body->append(coded.mid(lineEnd + 2, size));
        at = lineEnd + 2 + size + 2;
    }
}

// What has arrived so far: a reply is complete once its announced length (or last chunk)
// is there, or, with neither announced, once the server has closed the connection.
struct Received {
    bool complete = false;
    bool success = false;  // a 2xx status
    QByteArray body;
};

Received Parse(const QByteArray &received, bool closed)
{
    Received reply;
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return reply;
    const QList<QByteArray> lines = received.left(headEnd).split('\n');
    const QList<QByteArray> status = lines.first().trimmed().split(' ');
    // Example: "HTTP/1.1 204 No Content" succeeds, while "HTTP/1.1 301 Moved" does not.
    reply.success = status.size() >= 2 && status[0].startsWith("HTTP/1.") && status[1].size() == 3
        && status[1].startsWith('2');
    QByteArray length;
    bool chunked = false;
    for (const QByteArray &line : lines.mid(1)) {
        // A line without a colon gives -1 here, so the whole line becomes both name and value, and
        // it matches no header.
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length")
            length = value;
        else if (name == "transfer-encoding")
            chunked = value.toLower().contains("chunked");
    }
    const QByteArray rest = received.mid(headEnd + 4);
    if (chunked) {
        reply.complete = Unchunk(rest, &reply.body);
    } else if (!length.isEmpty()) {
        bool numeric = false;
        const qint64 size = length.toLongLong(&numeric);
        // Only an exact match completes: fewer bytes means more are still arriving, and extra
        // bytes never complete.
        reply.complete = numeric && size == rest.size();
        reply.body = rest;
    } else {
        reply.complete = closed;
        reply.body = rest;
    }
    return reply;
}

} // namespace

QByteArray WireHttpGet::RequestTarget(const QString &url)
{
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return QByteArray();
    const qsizetype start = scheme + 3;
    qsizetype at = start;
    while (at < url.size() && url[at] != u'/' && url[at] != u'?' && url[at] != u'#')
        ++at;
    QString target = url.mid(at);
    target.truncate(target.indexOf(u'#') < 0 ? target.size() : target.indexOf(u'#'));
    if (!target.startsWith(u'/'))
        target.prepend(u'/');
    QByteArray bytes;
    for (const char c : target.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        // Control bytes, space, DEL and every byte of a multi-byte UTF-8 character become %XX,
        // while '%' and '|' pass unchanged. For example, a space becomes "%20".
        if (u <= 0x20 || u >= 0x7F)
            bytes += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            bytes += c;
    }
    return bytes;
}

WireHttpGet::Reply WireHttpGet::Fetch(const QString &url, int timeoutMs, qint64 maxBytes)
{
    // The authority is the same however the rest is encoded: QUrl reads it.
    const QUrl address(url, QUrl::TolerantMode);
    if (!address.isValid() || address.scheme() != u"http" || address.host().isEmpty())
        return Reply();
    const int port = address.port(80);
    QByteArray host = address.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 host goes back into brackets, and the port is written only when it is not 80.
    if (host.contains(':'))
        host = '[' + host + ']';
    if (port != 80)
        host += ':' + QByteArray::number(port);
    const QByteArray request = "GET " + RequestTarget(url) + " HTTP/1.1\r\nHost: " + host
        + "\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n";

    QTcpSocket socket;
    QByteArray received;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] {
        received += socket.readAll();
        if (received.size() > maxBytes + MaxHeadBytes || Parse(received, false).complete)
            loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    socket.connectToHost(address.host(), quint16(port));
    // User input is held back while waiting, so no click runs in the middle of the fetch.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    received += socket.readAll();
    const bool closed = socket.state() != QAbstractSocket::ConnectedState;
    socket.abort();

    const Received reply = Parse(received, closed);
    if (!reply.complete || !reply.success || reply.body.size() > maxBytes)
        return Reply();
    return Reply{true, reply.body};
}
