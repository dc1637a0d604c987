#pragma once
// Helpers shared by the portal tests: building requests for the in-process portal,
// talking raw HTTP to a running one, and reading links the way the client does.
#include "core/http/HttpMessage.h"
#include "site/Portal.h"
#include "core/text/EscapeText.h"
#include "web/PrivateLinks.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpSocket>
#include <QUrl>

namespace PortalTestKit {

inline const QString Host = QStringLiteral("127.0.0.1:8431");

// The test control's token of the portals the tests make (allowTestControl).
inline const QByteArray AdminToken = "0123456789abcdef0123456789abcdef";

// A GET request as the server hands it to the portal; one of the test control ("/admin/...")
// carries AdminToken unless the test gives the header itself.
inline HttpRequest get(const QByteArray &target, QHash<QByteArray, QByteArray> headers = {})
{
    if (target.startsWith("/admin/") && !headers.contains(Portal::AdminTokenHeader))
        headers.insert(Portal::AdminTokenHeader, AdminToken);
    HttpRequest request;
    request.method = "GET";
    request.target = target;
    const int question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    request.headers = headers;
    request.host = Host;
    return request;
}

// The request target that reaches the portal when a Qt client sends this address through QUrl,
// which re-encodes escape() texts ("%u5927" becomes "%25u5927").
inline QByteArray targetThroughQUrl(const QString &address)
{
    const QByteArray encoded = QUrl(QStringLiteral("http://127.0.0.1:8431") + address).toEncoded();
    return encoded.mid(encoded.indexOf('/', 7));
}

inline QString bodyText(const HttpResponse &response)
{
    return QString::fromUtf8(response.body);
}

// Every href attribute of a page, with HTML character references decoded, as a page script reads it.
inline QStringList hrefs(const QString &html)
{
    QStringList links;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (auto it = href.globalMatch(html); it.hasNext();) {
        QString link = it.next().captured(1);
        link.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        links.append(link);
    }
    return links;
}

inline QStringList linksWith(const QString &html, const QString &scheme)
{
    QStringList chosen;
    for (const QString &link : hrefs(html))
        if (link.contains(scheme))
            chosen.append(link);
    return chosen;
}

// The seven fields of an episode link, as the client's own link parser reads them.
inline QStringList razeriFields(const QString &link)
{
    const PrivateLinks::EpisodeLink e = PrivateLinks::ParseEpisodeLink(link);
    return {e.kind, e.media, e.title, e.episode, e.id, e.v, e.v1};
}

// How many "&&&" fields an episode link carries (the client reads the first seven).
inline int razeriFieldCount(const QString &link)
{
    return int(PrivateLinks::Payload(link, QStringLiteral("razeri://")).split(QStringLiteral("&&&")).size());
}

// A reply read off the wire.
struct RawReply
{
    int status = 0;                 // 0: the connection closed without a status line
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
    QByteArray raw;
};

inline RawReply parseReply(const QByteArray &raw)
{
    RawReply reply;
    reply.raw = raw;
    const int headEnd = raw.indexOf("\r\n\r\n");
    if (!raw.startsWith("HTTP/1.1 ") || headEnd < 0)
        return reply;
    const QList<QByteArray> lines = raw.left(headEnd).split('\n');
    reply.status = lines.first().mid(9, 3).toInt();
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        reply.headers.insert(lines[i].left(colon).toLower(), lines[i].mid(colon + 1).trimmed());
    }
    reply.body = raw.mid(headEnd + 4);
    return reply;
}

// Sends raw bytes to the portal and reads until it closes the connection.
inline RawReply exchange(quint16 port, const QByteArray &bytes, int timeoutMs = 5000)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write(bytes);
    socket.waitForBytesWritten(timeoutMs);
    QByteArray raw;
    QElapsedTimer clock;
    clock.start();
    while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < timeoutMs) {
        socket.waitForReadyRead(100);
        raw += socket.readAll();
    }
    raw += socket.readAll();
    return parseReply(raw);
}

inline QByteArray getRequest(const QByteArray &target, quint16 port, const QByteArray &extraHeaders = {})
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n" + extraHeaders + "\r\n";
}

} // namespace PortalTestKit
