#include "terminal/SeedFocus.h"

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

struct Watched {
    lt::peer_connection_handle peer;
    int piecesBefore = -1;
    int idleTicks = 0;
};

class TorrentFocus final : public lt::torrent_plugin
{
public:
    std::shared_ptr<lt::peer_plugin> new_connection(lt::peer_connection_handle const &peer) override
    {
        if (peer.type() == lt::connection_type::bittorrent)
            m_watched.push_back({peer});
        return nullptr;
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
        for (size_t i = 0; i < m_watched.size(); ++i) {
            Watched &watched = m_watched[i];
            if (held[i].empty() || !watched.peer.is_peer_interested())
                continue;
            const int pieces = held[i].count();
            watched.idleTicks = pieces == watched.piecesBefore ? watched.idleTicks + 1 : 0;
            watched.piecesBefore = pieces;
            if (NeedsSeeder(held[i], holders) || watched.idleTicks >= PatienceTicks)
                watched.peer.maybe_unchoke_this_peer();
            else
                watched.peer.choke_this_peer();
        }
    }

private:
    std::vector<Watched> m_watched;
};

class SeedFocus final : public lt::plugin
{
public:
    std::shared_ptr<lt::torrent_plugin> new_torrent(lt::torrent_handle const &, lt::client_data_t) override
    {
        return std::make_shared<TorrentFocus>();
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

std::shared_ptr<lt::plugin> MakeSeedFocus()
{
    return std::make_shared<SeedFocus>();
}
