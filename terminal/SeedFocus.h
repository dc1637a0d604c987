#pragma once
#include <libtorrent/bitfield.hpp>
#include <libtorrent/extensions.hpp>

#include <memory>
#include <vector>

// A seeder's choice of whom to send to: the viewers that need a piece only it holds.
// Every second it chokes the viewers whose next missing pieces other viewers connected to it
// already hold (seeds are not counted: one may be a peer that sends damaged data), so that
// they take those from the viewers; libtorrent's choker then gives the freed turn to another
// viewer that wants one (with turns to spare it may give it back at once). A viewer that got no
// piece for a few seconds is served anyway: its peers may not reach it, or have no upload
// left. Among the viewers that need it, those whose players hold plenty (as their terminals
// report, see HeldReport) are slowed to a trickle while one whose player is about to run dry
// needs it. A session plugin; it runs on libtorrent's network thread.
std::shared_ptr<lt::plugin> MakeSeedFocus();

// Whether a viewer holding `pieces` needs the seeder: one of its next few missing pieces (in
// the order a player reads them) is held by no other viewer; `holders` counts the other
// viewers holding each piece.
bool NeedsSeeder(const lt::typed_bitfield<lt::piece_index_t> &pieces, const std::vector<int> &holders);

// Whether a viewer that needs the seeder, whose player holds `heldMs`, leaves its turn to the
// one that holds least of those (`leastHeldMs`); -1: not reported.
bool GivesWay(int heldMs, int leastHeldMs);
