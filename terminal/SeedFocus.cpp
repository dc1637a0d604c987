#include "terminal/SeedFocus.h"
#include "terminal/HeldReport.h"

#include <libtorrent/peer_connection_handle.hpp>
#include <libtorrent/peer_info.hpp>

#include <algorithm>
#include <vector>

namespace {

// How many of a viewer's next missing pieces are looked at: one of them that no other viewer
// holds makes it need the seeder.
constexpr int LookAheadPieces = 8;
// Ticks (about a second each) a choked viewer may go without a new piece before it is served.
constexpr int PatienceTicks = 3;
// A viewer gives way to one about to run dry (holding less than RunsDryMs) while it holds
// GiveWayFloorMs and GiveWayMarginMs more than that one.
constexpr int RunsDryMs = 8000;
constexpr int GiveWayFloorMs = 4000;
constexpr int GiveWayMarginMs = 2000;
// What the seeder still sends, bytes/s, to a viewer that gives way: its requests are served
// slowly, not dropped. A choke would not hold: libtorrent's choker gives the turn back at once
// while it has turns to spare.
constexpr int GivingWayRate = 32 * 1024;

struct Watched {
    lt::peer_connection_handle peer;
    std::shared_ptr<HeldListener> held;
    int piecesBefore = -1;
    int idleTicks = 0;
    bool givingWay = false;
};

class TorrentFocus final : public lt::torrent_plugin
{
public:
    explicit TorrentFocus(lt::torrent_handle torrent) : m_torrent(std::move(torrent)) {}

    std::shared_ptr<lt::peer_plugin> new_connection(lt::peer_connection_handle const &peer) override
    {
        if (peer.type() != lt::connection_type::bittorrent)
            return nullptr;
        auto held = std::make_shared<HeldListener>();
        m_watched.push_back({peer, held});
        return held;
    }

    void tick() override
    {
        m_watched.erase(std::remove_if(m_watched.begin(), m_watched.end(),
                                       [](const Watched &w) { return !w.peer.native_handle() || w.peer.is_disconnecting(); }),
                        m_watched.end());
        // Which pieces each viewer holds, and how many viewers hold each piece.
        std::vector<lt::typed_bitfield<lt::piece_index_t>> held(m_watched.size());
        std::vector<int> holders;
        for (size_t i = 0; i < m_watched.size(); ++i) {
            const lt::peer_connection_handle &peer = m_watched[i].peer;
            if (!peer.has_metadata() || peer.is_seed())
                continue;
            lt::peer_info info;
            peer.get_peer_info(info);
            held[i] = info.pieces;
            holders.resize(std::max<size_t>(holders.size(), size_t(info.pieces.size())), 0);
            for (lt::piece_index_t piece(0); piece < info.pieces.end_index(); ++piece)
                holders[size_t(static_cast<int>(piece))] += info.pieces[piece] ? 1 : 0;
        }
        // Which of them need the seeder, and the least any of those holds.
        std::vector<bool> needy(m_watched.size(), false);
        int leastHeld = -1;
        for (size_t i = 0; i < m_watched.size(); ++i) {
            Watched &watched = m_watched[i];
            if (held[i].empty() || !watched.peer.is_peer_interested())
                continue;
            const int pieces = held[i].count();
            watched.idleTicks = pieces == watched.piecesBefore ? watched.idleTicks + 1 : 0;
            watched.piecesBefore = pieces;
            needy[i] = NeedsSeeder(held[i], holders) || watched.idleTicks >= PatienceTicks;
            const int heldMs = watched.held->heldMs();
            if (needy[i] && heldMs >= 0 && (leastHeld < 0 || heldMs < leastHeld))
                leastHeld = heldMs;
        }
        for (size_t i = 0; i < m_watched.size(); ++i) {
            if (held[i].empty() || !m_watched[i].peer.is_peer_interested())
                continue;
            Watched &watched = m_watched[i];
            if (needy[i])
                watched.peer.maybe_unchoke_this_peer();
            else
                watched.peer.choke_this_peer();
            const bool givesWay = needy[i] && GivesWay(watched.held->heldMs(), leastHeld);
            if (givesWay != watched.givingWay) {
                watched.givingWay = givesWay;
                setPeerUploadLimit(watched.peer.remote(), givesWay ? GivingWayRate : 0);
            }
        }
    }

private:
    // The one way to slow down a single connection that libtorrent 2.0 keeps public (marked
    // deprecated since 0.16, still built in); it posts to the network thread, so it is safe here.
    void setPeerUploadLimit(const lt::tcp::endpoint &peer, int bytesPerSecond)
    {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        m_torrent.set_peer_upload_limit(peer, bytesPerSecond);
#pragma GCC diagnostic pop
    }

    lt::torrent_handle m_torrent;
    std::vector<Watched> m_watched;
};

class SeedFocus final : public lt::plugin
{
public:
    std::shared_ptr<lt::torrent_plugin> new_torrent(lt::torrent_handle const &torrent, lt::client_data_t) override
    {
        return std::make_shared<TorrentFocus>(torrent);
    }
};

} // namespace

bool NeedsSeeder(const lt::typed_bitfield<lt::piece_index_t> &pieces, const std::vector<int> &holders)
{
    int looked = 0;
    for (lt::piece_index_t piece(0); piece < pieces.end_index() && looked < LookAheadPieces; ++piece) {
        if (pieces[piece])
            continue;
        const size_t index = size_t(static_cast<int>(piece));
        if (index >= holders.size() || holders[index] == 0)
            return true;
        ++looked;
    }
    return false;
}

bool GivesWay(int heldMs, int leastHeldMs)
{
    return heldMs >= 0 && leastHeldMs >= 0 && leastHeldMs < RunsDryMs
        && heldMs >= std::max(GiveWayFloorMs, leastHeldMs + GiveWayMarginMs);
}

std::shared_ptr<lt::plugin> MakeSeedFocus()
{
    return std::make_shared<SeedFocus>();
}
