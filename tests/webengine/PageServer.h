#pragma once
#include <QHash>
#include <QHttpServer>
#include <QStringList>

// Serves test pages over HTTP on 127.0.0.1 and remembers every request it answered.
class PageServer
{
public:
    PageServer();

    // Serves content under /name (HTML unless the name says otherwise).
    void setPage(const QString &name, const QByteArray &content) { m_pages.insert(name, content); }
    // The address of /name on this server.
    QString url(const QString &name) const;
    // Paths with their queries, in the order they were asked for.
    const QStringList &requests() const { return m_requests; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, QByteArray> m_pages;
    QStringList m_requests;
};
