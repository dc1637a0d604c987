/*
 * Turns a player's read position into the end of its fetch window and a priority for every piece,
 * hurried pieces up to `last` ranked by how soon the player reaches them.
 */
#include "terminal/FetchWindow.h"

#include <algorithm>

namespace {
// Bytes ahead of the read position a viewer fetches: 30 s of 2 Mbit/s media.
constexpr double WindowBytes = 30 * 256 * 1024;
}

int FetchWindowEnd(int first, int pieceCount, int pieceLength)
{
    // With 256 KiB pieces the window spans 30 pieces: reading at piece 10 of 100 gives min(99, 40)
    // = 40, while a piece larger than the whole window still gives one piece ahead.
    return std::min(pieceCount - 1, first + std::max(1, int(WindowBytes / pieceLength)));
}

std::vector<lt::download_priority_t> ReadingPriorities(const std::vector<bool> &windowed, int pieceLength, int first,
                                                       int last, double tierRate)
{
    std::vector<lt::download_priority_t> priorities(windowed.size(), lt::dont_download);
    for (size_t piece = 0; piece < windowed.size(); ++piece)
        if (windowed[piece])
            priorities[piece] = lt::default_priority;
    for (int piece = std::max(0, first); piece <= last && piece < int(windowed.size()); ++piece) {
        // With pieces as large as tierRate's bytes per second, `first` gets top priority, first+1
        // gets 6 and later pieces 5; these overwrite the default that windowed pieces got above.
        const double seconds = double(piece - first) * pieceLength / tierRate;
        priorities[size_t(piece)] = seconds < 1 ? lt::top_priority
                                  : seconds < 2 ? lt::download_priority_t(6)
                                                : lt::download_priority_t(5);
    }
    return priorities;
}
