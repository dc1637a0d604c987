#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTcpServer>

class StreamConnection;
class TorrentEngine;

// The loopback HTTP endpoint that hands the terminal's media to the player:
// http://127.0.0.1:<port>/<token>/<infohash>, with byte ranges. The token is new at every
// start, the Host header must name this machine, and a read of bytes not yet downloaded
// waits for them while their pieces are hurried. Only a request that carries the token
// takes one of the stream slots; a connection without it is closed as soon as its request
// line shows it, or after a short time without a whole request, so that nobody who lacks
// the token (another user of the machine) can hold the player's stream.
class StreamServer : public QObject
{
    Q_OBJECT
public:
    // Most media streams served at once (requests that carry the token).
    static constexpr int MaxStreams = 32;
    // Most connections still sending their request at once; past it the oldest one goes,
    // once it had the time a player needs to send its request.
    static constexpr int MaxPending = 64;
    static constexpr int RequestGraceMs = 500;
    // Most such connections at all: past it, while none is old enough to go, a new one is closed.
    static constexpr int MaxPendingInFlood = 4 * MaxPending;

    StreamServer(TorrentEngine *engine, QObject *parent = nullptr);

    // Starts listening on 127.0.0.1 at a free port.
    bool listen();
    // The address the player opens for the media of this info-hash.
    QString urlFor(const QByteArray &infoHash) const;
    quint16 port() const { return m_server.serverPort(); }
    const QByteArray &token() const { return m_token; }
    TorrentEngine *engine() const { return m_engine; }

private:
    friend class StreamConnection;
    void acceptConnections();
    // A connection whose request carries the token takes a stream slot; false when none is free.
    bool admit(StreamConnection *connection);

    TorrentEngine *m_engine;
    QTcpServer m_server;
    QByteArray m_token;
    QList<StreamConnection *> m_pending; // oldest first
    QSet<StreamConnection *> m_streams;
};
