/*
 * Implements an in-memory compact-list BitTorrent tracker. Each announce checks the hash, the port
 * and the IPv4 sender, records or removes the sender in its swarm, and answers with a bencoded
 * dictionary of counts, intervals and up to 50 other peers. Silent peers are dropped lazily: per
 * swarm on each announce, and across all swarms at most once a second. m_peers keeps the running
 * total for the caps.
 */
#include "site/Tracker.h"
#include "site/QueryText.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHostAddress>
#include <QtEndian>

#include <algorithm>

namespace {
constexpr int MaxPeersPerReply = 50;

QByteArray bencoded(const QByteArray &text)
{
    // Bencoded string: "peers" becomes "5:peers".
    return QByteArray::number(text.size()) + ':' + text;
}

HttpResponse trackerReply(const QByteArray &dictionaryBody)
{
    HttpResponse response = HttpResponse::text(200, 'd' + dictionaryBody + 'e');
    response.contentType = "text/plain";
    return response;
}

HttpResponse failure(const QByteArray &reason)
{
    return trackerReply(bencoded("failure reason") + bencoded(reason));
}
}

Tracker::Tracker(int intervalSeconds) : m_intervalSeconds(std::max(1, intervalSeconds)) {}

HttpResponse Tracker::announce(const QByteArray &query, const QString &peerAddress)
{
    // The hash arrives percent-encoded; once decoded, it must be exactly 20 raw bytes.
    const QByteArray infoHash = QByteArray::fromPercentEncoding(QueryValue(query, "info_hash"));
    if (infoHash.size() != 20)
        return failure("info_hash must be 20 bytes");
    bool numeric = false;
    const uint port = QueryValue(query, "port").toUInt(&numeric);
    if (!numeric || port == 0 || port > 65535)
        return failure("port is missing or invalid");
    bool isIpv4 = false;
    const quint32 address = QHostAddress(peerAddress).toIPv4Address(&isIpv4);
    if (!isIpv4)
        return failure("only IPv4 viewers are served");

    // Six bytes, address then port in network order. This form keys the peer in its swarm and is
    // copied unchanged into other viewers' peer lists.
    QByteArray compact(6, '\0');
    qToBigEndian<quint32>(address, compact.data());
    qToBigEndian<quint16>(quint16(port), compact.data() + 4);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    sweep(now);
    const bool stopped = QueryValue(query, "event") == "stopped";
    // A stop for unknown media gets an empty peer list without creating a swarm; new media past
    // MaxSwarms are refused.
    if (!m_swarms.contains(infoHash) && (stopped || m_swarms.size() >= MaxSwarms))
        return stopped ? trackerReply(bencoded("peers") + bencoded({})) : failure("too many media");
    Swarm &swarm = m_swarms[infoHash];
    // Pruning first means the caps below count only viewers still announcing.
    forgetSilent(swarm, now);
    if (stopped) {
        m_peers -= swarm.remove(compact) ? 1 : 0;
    } else {
        if (!swarm.contains(compact)) {
            if (swarm.size() >= MaxPeersPerSwarm || m_peers >= MaxPeers) {
                // The swarm may have just been created by operator[] above; removing it keeps a
                // refused first viewer from leaving an empty swarm behind.
                if (swarm.isEmpty())
                    m_swarms.remove(infoHash);
                return failure("too many viewers");
            }
            ++m_peers;
        }
        Peer &peer = swarm[compact];
        peer.compact = compact;
        // "left=0" marks a seed; any other value, or none, marks a leecher.
        peer.seed = QueryValue(query, "left") == "0";
        peer.seenMs = now;
    }

    QByteArray peers;
    int seeds = 0;
    int listed = 0;
    for (const Peer &peer : std::as_const(swarm)) {
        seeds += peer.seed ? 1 : 0;
        // The asker counts in the seed tally but is never sent its own address.
        if (peer.compact != compact && listed < MaxPeersPerReply) {
            peers += peer.compact;
            ++listed;
        }
    }
    // Example: with interval 30 the reply says "interval" 30 and "min interval" 5; with interval
    // 3, the min interval is max(1, 0) = 1.
    return trackerReply(bencoded("complete") + 'i' + QByteArray::number(seeds) + 'e'
                        + bencoded("incomplete") + 'i' + QByteArray::number(swarm.size() - seeds) + 'e'
                        + bencoded("interval") + 'i' + QByteArray::number(m_intervalSeconds) + 'e'
                        + bencoded("min interval") + 'i' + QByteArray::number(std::max(1, m_intervalSeconds / 6)) + 'e'
                        + bencoded("peers") + bencoded(peers));
}

void Tracker::forgetSilent(Swarm &swarm, qint64 now)
{
    for (auto it = swarm.begin(); it != swarm.end();) {
        // With interval 30, a viewer is gone after 90000 ms without an announce.
        const bool silent = now - it->seenMs > keepSeconds() * 1000LL;
        m_peers -= silent ? 1 : 0;
        it = silent ? swarm.erase(it) : std::next(it);
    }
}

void Tracker::sweep(qint64 now)
{
    // m_sweptMs starts at 0, so the first announce always sweeps.
    if (now - m_sweptMs < 1000)
        return;
    m_sweptMs = now;
    for (auto it = m_swarms.begin(); it != m_swarms.end();) {
        forgetSilent(*it, now);
        it = it->isEmpty() ? m_swarms.erase(it) : std::next(it);
    }
}

QByteArray Tracker::describe() const
{
    // Viewers that stopped announcing no longer count, though their swarm was not asked since.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QJsonObject swarms;
    for (auto it = m_swarms.begin(); it != m_swarms.end(); ++it)
        swarms.insert(QString::fromLatin1(it.key().toHex()),
                      int(std::count_if(it->begin(), it->end(),
                                        [&](const Peer &peer) { return now - peer.seenMs <= keepSeconds() * 1000LL; })));
    return QJsonDocument(swarms).toJson(QJsonDocument::Compact);
}
