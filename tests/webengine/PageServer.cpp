/*
 * Serves stored test pages on loopback through a single /name route, and builds matching addresses
 * from the port the server took when it was constructed.
 */
#include "PageServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

PageServer::PageServer()
{
    m_server.route("/<arg>", [this](const QString &name, const QHttpServerRequest &request) {
        const QByteArray query = request.url().query(QUrl::FullyEncoded).toUtf8();
        // The request is logged before the lookup, so requests for unknown names are recorded too;
        // the query is added only when one was sent.
        m_requests << QLatin1Char('/') + name + (query.isEmpty() ? QString() : QLatin1Char('?') + query);
        if (!m_pages.contains(name))
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
        const QByteArray type = name.endsWith(QLatin1String(".gif")) ? "image/gif" : "text/html";
        return QHttpServerResponse(type, m_pages.value(name));
    });
    m_port = m_server.listen(QHostAddress::LocalHost);
}

QString PageServer::url(const QString &name) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(name);
}
