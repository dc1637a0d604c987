// What the player reads: which bytes are there, and which pieces come next.
#include "terminal/TorrentEngine.h"
#include "terminal/FetchWindow.h"

#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

#include <QDebug>

#include <algorithm>

namespace {
// How far ahead of a read the pieces get deadlines: seconds of the player's reading.
constexpr double HurrySeconds = 4;
constexpr int HurryMinPieces = 2;
// The read rate the deadlines are timed by until the player's own is known (2 Mbit/s media).
constexpr double StartRate = 256 * 1024;
// The rate that times the hurried pieces of a viewer behind the others (see hurry).
constexpr double BehindRate = 2 * StartRate;
// The seconds of media a player waits for before it plays.
constexpr double StartSeconds = 2;
// The deadline of the piece a read waits for.
constexpr int FirstDeadlineMs = 200;
}

qint64 TorrentEngine::readableUntil(const MediaEntry *entry, qint64 offset) const
{
    if (!entry->metadataChecked || !entry->failure.isEmpty())
        return offset;
    const auto info = entry->handle.torrent_file();
    if (!info || offset < 0 || offset >= info->total_size())
        return offset;
    const int piece = int(offset / info->piece_length());
    if (!entry->handle.have_piece(lt::piece_index_t(piece)))
        return offset;
    return std::min<qint64>(info->total_size(), qint64(piece + 1) * info->piece_length());
}

void TorrentEngine::hurry(MediaEntry *entry, qint64 offset)
{
    // The player's read rate: how fast the position it waits at moved since it last waited.
    const qint64 now = m_clock.elapsed();
    const bool onward = offset >= entry->readOffset
        && offset - entry->readOffset <= qint64(2 * HurrySeconds * std::max(StartRate, entry->readRate));
    if (entry->readClockMs >= 0 && onward && offset > entry->readOffset && now > entry->readClockMs) {
        const double sample = double(offset - entry->readOffset) * 1000.0 / double(now - entry->readClockMs);
        entry->readRate = entry->readRate > 0 ? 0.7 * entry->readRate + 0.3 * sample : sample;
    } else if (entry->readClockMs >= 0 && !onward) {
        // A seek: the rate read before it (the player filling its cache) would spread the
        // hurry over far more than the first seconds there, so it is measured again.
        entry->readRate = 0;
        entry->startOffset = offset;
    }
    if (entry->readClockMs < 0)
        entry->startOffset = offset;
    entry->readOffset = offset;
    entry->readClockMs = now;
    entry->lastReadMs = now;
    const auto info = entry->handle.torrent_file();
    if (!info || !entry->metadataChecked || !entry->failure.isEmpty())
        return;
    const int first = int(offset / info->piece_length());
    if (first == entry->hurriedFirst)
        return;
    if (m_settings.logPieces)
        qInfo().noquote() << entry->address.infoHash << "a read waits at piece" << first;
    // The next seconds of what the player reads come first, nearest first: the pieces of the
    // next second at the top priority (the first of them with deadlines, so the fastest peers
    // send them), those of the seconds after at lower ones; the other pieces of the fetch
    // window are left to the ordinary rarest-first picking, so that viewers hold different
    // pieces to trade; those past it wait until the player reads nearer (see FetchWindow.h).
    // Until the player has its first seconds after a start or a seek, the tiers are timed by
    // the start rate: a player that reads what arrived in one burst makes its rate look many
    // times the media's, and the whole media then shared the top priority with the very next
    // piece. Later the read rate times them, and its bursts spread the top priority wide, so
    // that viewers playing the same part of a media ask for different pieces and trade them
    // (timed by the start rate throughout, 24 viewers 1 s apart asked the seed for the same
    // pieces at once and stalled 650 s in all).
    // A media whose peers are all seeds has nobody to trade with: its pieces come nearest
    // first throughout (timed by the read rate, a lone viewer stalled 0-3.7 s in a 16 s media).
    // Nor does a viewer behind the others, whose next seconds other viewers already hold:
    // spread over the whole media (its read rate was 10-80 MiB/s), the piece it waited for
    // came from one peer among its far pieces, one a second; the latest of 8 viewers stalled
    // 9-12 s in all. Its next 8 s at the start rate come in tiers of that rate.
    const bool starting = isStarting(entry);
    const bool behind = entry->tradingPeers && heldByOtherViewers(entry, *info, first);
    const double rate = behind ? BehindRate : std::max(StartRate, entry->readRate);
    const int count = std::max<int>(HurryMinPieces, int(HurrySeconds * rate / info->piece_length()));
    const int windowEnd = FetchWindowEnd(first, info->num_pieces(), info->piece_length());
    const int last = std::min(windowEnd, first + count - 1);
    // The pieces hurried for an earlier read position (before a seek) lose their deadlines.
    for (int piece = entry->hurriedFirst; piece >= 0 && piece <= entry->hurriedLast; ++piece)
        if (piece < first || piece > last)
            entry->handle.reset_piece_deadline(lt::piece_index_t(piece));
    if (starting)
        setBusy(true);
    const double tierRate = starting || behind || !entry->tradingPeers ? StartRate : rate;
    entry->windowed.resize(size_t(info->num_pieces()), false);
    std::fill(entry->windowed.begin() + first, entry->windowed.begin() + windowEnd + 1, true);
    entry->handle.prioritize_pieces(ReadingPriorities(entry->windowed, info->piece_length(), first, last, tierRate));
    for (int piece = first; piece <= last && piece < first + HurryMinPieces; ++piece)
        entry->handle.set_piece_deadline(lt::piece_index_t(piece),
                                         FirstDeadlineMs + int(double(piece - first) * info->piece_length() / tierRate * 1000));
    entry->hurriedFirst = first;
    entry->hurriedLast = last;
}

void TorrentEngine::reading(MediaEntry *entry, qint64 offset)
{
    entry->lastReadMs = m_clock.elapsed();
    if (entry->windowed.empty())
        return;
    const auto info = entry->handle.torrent_file();
    if (!info)
        return;
    const int first = int(offset / info->piece_length());
    const int end = FetchWindowEnd(first, info->num_pieces(), info->piece_length());
    for (int piece = first; piece <= end; ++piece)
        if (!entry->windowed[size_t(piece)]) {
            entry->windowed[size_t(piece)] = true;
            entry->handle.piece_priority(lt::piece_index_t(piece), lt::default_priority);
        }
}

bool TorrentEngine::heldByOtherViewers(const MediaEntry *entry, const lt::torrent_info &info, int first)
{
    std::vector<int> availability;
    entry->handle.piece_availability(availability);
    const lt::torrent_status status = entry->handle.status(lt::torrent_handle::query_pieces);
    const int last = std::min<int>(int(availability.size()) - 1,
                                   first + int(StartSeconds * StartRate / info.piece_length()) - 1);
    if (last >= status.pieces.size())
        return false;
    // Every seed holds every piece: a piece held by more peers than there are seeds is held by a viewer.
    for (int piece = std::max(0, first); piece <= last; ++piece)
        if (!status.pieces.get_bit(lt::piece_index_t(piece)) && availability[size_t(piece)] <= entry->seedPeers)
            return false;
    return true;
}

bool TorrentEngine::isStarting(const MediaEntry *entry)
{
    return entry->readClockMs >= 0 && entry->readOffset - entry->startOffset < qint64(StartSeconds * StartRate);
}
