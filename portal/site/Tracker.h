#pragma once
#include "core/http/HttpMessage.h"

#include <QByteArray>
#include <QHash>

// The portal's BitTorrent tracker ("announce"): remembers who holds which media and
// answers each viewer with the others, as compact peer lists (4 address bytes, 2 port bytes).
// Viewers on the same address (this machine) are told apart by their port. Viewers that went
// silent, and media nobody announces any more, are forgotten; past its caps it refuses new
// media and new viewers rather than grow.
class Tracker
{
public:
    // `intervalSeconds`: how often viewers are asked to announce (at least 1).
    explicit Tracker(int intervalSeconds = DefaultIntervalSeconds);

    // Answers one announce request from the viewer at `peerAddress` (an IPv4 text).
    HttpResponse announce(const QByteArray &query, const QString &peerAddress);

    // How many viewers announced each media, as JSON {"<hex info-hash>": count}.
    QByteArray describe() const;

    // Seconds between announces that the viewers are asked to keep, unless told otherwise.
    static constexpr int DefaultIntervalSeconds = 30;
    int intervalSeconds() const { return m_intervalSeconds; }
    // A viewer silent for this long has gone: three intervals, so that one late or lost
    // announce never drops a viewer that is still there.
    int keepSeconds() const { return 3 * m_intervalSeconds; }
    // The most media, viewers of one media and viewers in all it keeps (a few MiB).
    static constexpr int MaxSwarms = 5000;
    static constexpr int MaxPeersPerSwarm = 500;
    static constexpr int MaxPeers = 20000;

private:
    struct Peer
    {
        QByteArray compact;         // 6 bytes: IPv4 address and port, network order
        bool seed = false;
        qint64 seenMs = 0;
    };
    using Swarm = QHash<QByteArray, Peer>;
    // Drops the silent viewers of a swarm.
    void forgetSilent(Swarm &swarm, qint64 now);
    // Drops the silent viewers of every swarm and the swarms left empty, at most once a second.
    void sweep(qint64 now);

    int m_intervalSeconds;
    QHash<QByteArray, Swarm> m_swarms; // info-hash (20 bytes) -> peers by compact form
    qint64 m_sweptMs = 0;
    int m_peers = 0;   // viewers in all swarms
};
