#pragma once
#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QTimer>

class StreamServer;
class QTcpSocket;
struct MediaEntry;

// One player connection of the stream server: reads one request, then sends the asked
// bytes of a media as they become available on disk. Deletes itself when done.
class StreamConnection : public QObject
{
    Q_OBJECT
public:
    StreamConnection(QTcpSocket *socket, StreamServer *server);
    ~StreamConnection() override;

    // Closes the connection at once (the server needs its place).
    void drop();
    // How long it has been waiting for its whole request, in ms.
    int waitingForRequestMs() const;

private:
    void readHead();
    bool requestLineMayCarryToken() const;
    void answerError(int status, const QByteArray &extraHeader = {});
    void pump();
    void onMediaChanged(const QByteArray &infoHash);
    void setWaiting(bool waiting);
    MediaEntry *entry() const;
    void finish();

    QTcpSocket *m_socket;
    StreamServer *m_server;
    QByteArray m_received;
    QByteArray m_infoHash;
    QFile m_file;
    qint64 m_offset = 0;
    qint64 m_last = -1;
    bool m_streaming = false;
    bool m_waiting = false;
    QTimer m_timer;           // time allowed for the request
};
