#pragma once
#include <libtorrent/download_priority.hpp>

#include <vector>

// While its player reads, a viewer fetches the next seconds of the media from where the player
// reads, not the whole media at once: a swarm's uploads then go to what its players need soon
// rather than to every viewer's far pieces. A piece a read's window took in stays wanted, so
// that two reads of one media (a player's seek, or its look at the media's end) never take
// each other's pieces away. Once the player has read nothing for a while (paused, or
// closed), the rest of the media comes too.

// How long the player may read nothing before the rest of the media is fetched.
constexpr int FetchIdleMs = 10000;

// The last piece a viewer fetches while its player reads at piece `first`.
int FetchWindowEnd(int first, int pieceCount, int pieceLength);

// Every piece's priority while the player reads at piece `first`: the hurried pieces up to
// `last` in tiers of one second each at `tierRate` bytes/s (top, then 6, then 5), the other
// pieces some read's window took in (`windowed`) at the default, none else.
std::vector<lt::download_priority_t> ReadingPriorities(const std::vector<bool> &windowed, int pieceLength, int first,
                                                       int last, double tierRate);
