#pragma once
#include "core/http/HttpMessage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

class HttpServer;
class QTcpSocket;

// One client connection: reads one request head, answers it (possibly after a delay,
// streaming file bodies in chunks), then closes. A client that stays silent, or stops
// taking the answer, for the idle timeout is cut off. Deletes itself when done.
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QTcpSocket *socket, HttpServer *server);
    ~HttpConnection() override;

    // The client's address.
    QString peer() const { return m_peer; }
    // Ends the connection at once, without an answer (to make room for others).
    void cutOff();

private:
    void readHead();
    void respond(const HttpResponse &response);
    void send(const HttpResponse &response);
    void pumpFile();
    void finish();

    QTcpSocket *m_socket;
    HttpServer *m_server;
    QString m_peer;
    QByteArray m_received;
    HttpRequest m_request;
    bool m_answered = false;
    QTimer m_idle;
    QElapsedTimer m_clock;
    QFile m_file;
    qint64 m_fileLeft = 0;
    bool m_endless = false;
    int m_status = 0;
    qint64 m_bytes = 0;
};
