#pragma once
#include <QByteArray>
#include <QObject>
#include <QTcpServer>

class TorrentEngine;

// The loopback HTTP endpoint that hands the terminal's media to the player:
// http://127.0.0.1:<port>/<token>/<infohash>, with byte ranges. The token is new at every
// start, the Host header must name this machine, and a read of bytes not yet downloaded
// waits for them while their pieces are hurried.
class StreamServer : public QObject
{
    Q_OBJECT
public:
    StreamServer(TorrentEngine *engine, QObject *parent = nullptr);

    // Starts listening on 127.0.0.1 at a free port.
    bool listen();
    // The address the player opens for the media of this info-hash.
    QString urlFor(const QByteArray &infoHash) const;
    quint16 port() const { return m_server.serverPort(); }
    const QByteArray &token() const { return m_token; }
    TorrentEngine *engine() const { return m_engine; }

private:
    void acceptConnections();

    TorrentEngine *m_engine;
    QTcpServer m_server;
    QByteArray m_token;
    int m_open = 0;
    friend class StreamConnection;
};
