/*
 * Carries how many milliseconds a viewer's player holds to the seeders in a BitTorrent extension
 * message. On a viewer, HeldReports gives each torrent whose userdata carries a PlayerHeld a
 * TorrentReports, which puts a HeldSender on each BitTorrent connection; every tick the sender
 * sends the encoded report once the peer's handshake has numbered the message. On a seeder,
 * HeldListener offers the fixed id and keeps the last decoded report. PlayerHeld is written by the
 * engine and read on the network thread through atomics, and both ends ignore reports older than
 * StaleMs.
 */
#include "terminal/HeldReport.h"

#include <libtorrent/bdecode.hpp>
#include <libtorrent/entry.hpp>
#include <libtorrent/peer_connection_handle.hpp>

#include <algorithm>
#include <chrono>

namespace {

constexpr int ExtendedMessage = 20;   // BitTorrent's extension protocol
constexpr int BodyBytes = 4;

void putBigEndian(std::string &out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xff));
}

// One connection of a viewer: sends the media's report to a peer that offered the message.
class HeldSender final : public lt::peer_plugin
{
public:
    HeldSender(lt::peer_connection_handle peer, std::shared_ptr<PlayerHeld> held)
        : m_peer(std::move(peer)), m_held(std::move(held))
    {
    }

    bool on_extension_handshake(lt::bdecode_node const &handshake) override
    {
        const lt::bdecode_node messages = handshake.dict_find_dict("m");
        // A missing "m" dictionary or name yields 0, and ids outside 1..255 cannot fit the single
        // id byte the message carries, so in both cases nothing is ever sent.
        m_peerMessageId = messages ? int(messages.dict_find_int_value(HeldReport::Name, 0)) : 0;
        if (m_peerMessageId < 1 || m_peerMessageId > 255)
            m_peerMessageId = 0;
        return true;
    }

    void tick() override
    {
        // The report goes out on every tick even when unchanged, so the seeder's copy is renewed
        // well within StaleMs while the player keeps reporting.
        const int held = m_held->current();
        if (m_peerMessageId == 0 || held < 0 || m_peer.is_disconnecting())
            return;
        const std::string message = HeldReport::encode(m_peerMessageId, held);
        m_peer.send_buffer(message.data(), int(message.size()));
    }

private:
    lt::peer_connection_handle m_peer;
    std::shared_ptr<PlayerHeld> m_held;
    int m_peerMessageId = 0;
};

class TorrentReports final : public lt::torrent_plugin
{
public:
    explicit TorrentReports(std::shared_ptr<PlayerHeld> held) : m_held(std::move(held)) {}

    std::shared_ptr<lt::peer_plugin> new_connection(lt::peer_connection_handle const &peer) override
    {
        if (peer.type() != lt::connection_type::bittorrent)
            return nullptr;
        return std::make_shared<HeldSender>(peer, m_held);
    }

private:
    std::shared_ptr<PlayerHeld> m_held;
};

class HeldReports final : public lt::plugin
{
public:
    std::shared_ptr<lt::torrent_plugin> new_torrent(lt::torrent_handle const &, lt::client_data_t data) override
    {
        // A torrent added without a PlayerHeld gets no plugin, so its peers are never sent
        // reports.
        auto *held = data.get<std::shared_ptr<PlayerHeld>>();
        if (!held || !*held)
            return nullptr;
        return std::make_shared<TorrentReports>(*held);
    }
};

} // namespace

namespace HeldReport {

std::string encode(int peerMessageId, int heldMs)
{
    std::string message;
    // The length prefix 6 counts the extended-message byte, the peer's id byte and the 4-byte
    // body, making the whole message 10 bytes.
    putBigEndian(message, 2 + BodyBytes);
    message.push_back(char(ExtendedMessage));
    message.push_back(char(peerMessageId));
    putBigEndian(message, std::uint32_t(std::clamp(heldMs, 0, MostMs)));
    return message;
}

int decode(lt::span<const char> body)
{
    if (body.size() != BodyBytes)
        return -1;
    std::uint32_t value = 0;
    for (const char byte : body)
        value = (value << 8) | std::uint8_t(byte);
    // A value beyond MostMs, such as 0xFFFFFFFF, is capped rather than wrapping to a negative int.
    return value > std::uint32_t(MostMs) ? MostMs : int(value);
}

std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace HeldReport

void PlayerHeld::report(double seconds)
{
    // Negative seconds store -1, 2.5 s stores 2500, and anything over an hour stores MostMs.
    m_heldMs.store(seconds >= 0 ? int(std::min(seconds * 1000, double(HeldReport::MostMs))) : -1);
    m_atMs.store(HeldReport::nowMs());
}

int PlayerHeld::current() const
{
    const int held = m_heldMs.load();
    return held >= 0 && HeldReport::nowMs() - m_atMs.load() <= HeldReport::StaleMs ? held : -1;
}

std::shared_ptr<lt::plugin> MakeHeldReports()
{
    return std::make_shared<HeldReports>();
}

void HeldListener::add_handshake(lt::entry &handshake)
{
    handshake["m"][HeldReport::Name] = HeldReport::SeederMessageId;
}

bool HeldListener::on_extended(int length, int message, lt::span<const char> body)
{
    if (message != HeldReport::SeederMessageId)
        return false;
    // The body may come in parts; the report is read once it is whole.
    if (body.size() < length)
        return true;
    const int held = HeldReport::decode(body);
    // A malformed body leaves the previous report in place, which then ages out after StaleMs.
    if (held >= 0) {
        m_heldMs = held;
        m_atMs = HeldReport::nowMs();
    }
    return true;
}

int HeldListener::heldMs() const
{
    return m_heldMs >= 0 && HeldReport::nowMs() - m_atMs <= HeldReport::StaleMs ? m_heldMs : -1;
}
