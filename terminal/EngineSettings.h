#pragma once
#include <libtorrent/settings_pack.hpp>

#include <QString>

// How the one libtorrent session of the terminal is set up.
struct EngineSettings {
    QString downloadDir;     // where the media are saved (and seeded from)
    QString tracker;         // announce URL added to every media; may be empty
    bool dht = true;
    bool lsd = true;
    bool pex = true;
    int listenPort = 0;      // 0: any free port
    bool loopbackOnly = false; // listen on 127.0.0.1 only, no port mapping (for tests and the demo portal)
    int maxDownloadKB = 0;   // KB/s over all peers, those nearby included; 0: no limit
    int maxUploadKB = 0;     // the same for what it sends
    QString stateDir;        // where the media's resume data is kept; "" keeps nothing
    bool seed = true;        // complete media are offered to other viewers
    bool seeder = false;     // the portal's seeder: its peer id says so, so viewers count what it sent
    bool logPieces = false;  // its log tells each block asked for and received, each piece in and each read's wait
};

// The start of the peer id of the portal's seeders (seeding mode) and of the viewers' terminals.
constexpr char SeederFingerprint[] = "-ZS0310-";
constexpr char ViewerFingerprint[] = "-ZB0310-";

// The libtorrent settings of a session set up as `settings` says, with the choices the swarm
// measurements made.
lt::settings_pack SessionSettings(const EngineSettings &settings);
