#pragma once
#include "core/http/HttpMessage.h"

#include <QHash>
#include <QList>
#include <QTcpServer>
#include <functional>

class HttpConnection;
class QTextStream;

// A small HTTP/1.1 server on the loopback interface: one request per connection,
// GET and HEAD only, Host header checked, one log line per request.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;

    explicit HttpServer(Handler handler, QObject *parent = nullptr);

    // Starts listening on 127.0.0.1; port 0 picks a free one. Returns false when the port is taken.
    bool listen(quint16 port);
    quint16 port() const;

    // Sends the one-line request log to this stream (none when null).
    void setLog(QTextStream *log);

    // How long a client may stay silent, or stop taking an answer, before it is cut off.
    void setIdleTimeout(int ms) { m_idleTimeoutMs = ms; }
    int idleTimeout() const { return m_idleTimeoutMs; }
    // How long a client may take to send its request head (never longer than the idle timeout).
    void setHeadTimeout(int ms) { m_headTimeoutMs = ms; }
    int headTimeout() const { return m_headTimeoutMs; }

private:
    void acceptConnections();
    HttpResponse answer(const HttpRequest &request) const;
    void writeLogLine(const QString &peer, const HttpRequest &request, int status, qint64 bytes, qint64 ms);
    // Counts a new connection as waiting for its head; cuts off the same address's oldest
    // waiting connection when that address has too many.
    void headStarted(HttpConnection *connection);
    // The connection's head arrived, or it ended.
    void headDone(HttpConnection *connection);

    QTcpServer m_server;
    Handler m_handler;
    QTextStream *m_log = nullptr;
    int m_open = 0;
    int m_idleTimeoutMs;
    int m_headTimeoutMs;
    // The sender a connection counts for: its address, or all of loopback as one.
    static QString senderOf(const HttpConnection *connection);

    QHash<QString, QList<HttpConnection *>> m_waitingHeads;   // per sender, oldest first

    friend class HttpConnection;
};
