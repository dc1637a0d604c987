#pragma once
#include <libtorrent/extensions.hpp>
#include <libtorrent/span.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// How many seconds of media a viewer's player holds ahead of its play position, sent to the
// portal's seeders in a BitTorrent extension message of the terminal's own ("zorb_held" in the
// extension handshake; its body the milliseconds in 4 bytes, most significant first), so that
// a seeder can send first to the viewer about to run dry.
namespace HeldReport {
// The name in the extension handshake, and the number a seeder gives it there.
constexpr char Name[] = "zorb_held";
constexpr int SeederMessageId = 61;
// A report older than this no longer tells what the player holds.
constexpr int StaleMs = 3000;
// The most a report tells; a longer buffer counts as this.
constexpr int MostMs = 3600 * 1000;

// The whole message (length, extended message id, body) for a peer that numbered the name `peerMessageId`.
std::string encode(int peerMessageId, int heldMs);
// The milliseconds a message's body tells; -1 when the body is not a report.
int decode(lt::span<const char> body);
// A clock in milliseconds, the same on every thread.
std::int64_t nowMs();
} // namespace HeldReport

// What a viewer's player last said it holds of one media: the engine writes it when the client
// reports, the session's network thread reads it to send it on.
class PlayerHeld
{
public:
    // The player holds `seconds` now (negative: it cannot tell).
    void report(double seconds);
    // What it held at its last report; -1 when no report came in the last few seconds.
    int current() const;

private:
    std::atomic<int> m_heldMs{-1};
    std::atomic<std::int64_t> m_atMs{0};
};

// A viewer's session plugin: once a second it tells each peer that takes the message what the
// player of that media holds. A media's PlayerHeld comes as its torrent's userdata (a pointer to
// a std::shared_ptr<PlayerHeld>, read once while the torrent is added).
std::shared_ptr<lt::plugin> MakeHeldReports();

// A seeder's end of one connection: it offers the message in its handshake and keeps the last
// report the viewer sent. Runs on libtorrent's network thread.
class HeldListener final : public lt::peer_plugin
{
public:
    void add_handshake(lt::entry &handshake) override;
    bool on_extended(int length, int message, lt::span<const char> body) override;
    // What the viewer's player held at its last report; -1 when none came in the last few seconds.
    int heldMs() const;

private:
    int m_heldMs = -1;
    std::int64_t m_atMs = 0;
};
