#include "terminal/EngineSettings.h"

#include <libtorrent/alert.hpp>

#include <QUrl>

namespace {

// How many viewers a seeder sends to at once (see SessionSettings).
constexpr int SeederUploadSlots = 4;

bool isLoopbackHost(const QString &host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost")
        || host == QLatin1String("::1") || host.startsWith(QLatin1String("127."));
}

} // namespace

lt::settings_pack SessionSettings(const EngineSettings &settings)
{
    lt::settings_pack pack;
    pack.set_int(lt::settings_pack::alert_mask,
                 int(lt::alert_category::error | lt::alert_category::status | lt::alert_category::storage
                     | lt::alert_category::piece_progress | lt::alert_category::tracker | lt::alert_category::peer
                     | lt::alert_category::connect
                     | (settings.logPieces ? lt::alert_category::block_progress : lt::alert_category_t{})));
    const std::string port = std::to_string(settings.listenPort);
    pack.set_str(lt::settings_pack::listen_interfaces,
                 settings.loopbackOnly ? "127.0.0.1:" + port : "0.0.0.0:" + port + ",[::]:" + port);
    pack.set_bool(lt::settings_pack::enable_dht, settings.dht && !settings.loopbackOnly);
    pack.set_bool(lt::settings_pack::enable_lsd, settings.lsd && !settings.loopbackOnly);
    pack.set_bool(lt::settings_pack::enable_upnp, !settings.loopbackOnly);
    pack.set_bool(lt::settings_pack::enable_natpmp, !settings.loopbackOnly);
    if (!settings.dht)
        pack.set_str(lt::settings_pack::dht_bootstrap_nodes, "");
    // Viewers on one machine (or behind one address) must be able to feed each other.
    pack.set_bool(lt::settings_pack::allow_multiple_connections_per_ip, true);
    // A tracker on this machine under a path other than "/announce" (a portal in a sub-folder)
    // is only reachable with the request-forgery guard off; it stays on for every other tracker.
    const QUrl tracker(settings.tracker);
    if (tracker.isValid() && isLoopbackHost(tracker.host()) && !tracker.path().startsWith(QLatin1String("/announce")))
        pack.set_bool(lt::settings_pack::ssrf_mitigation, false);
    pack.set_int(lt::settings_pack::stop_tracker_timeout, 1);
    // Measured with the swarm benchmark (bench/swarm, see the README): a peer that offers a
    // newcomer random "allowed fast" pieces while it waits to be unchoked fills the newcomer's
    // first second with pieces its player does not need; and a terminal never keeps a viewer
    // waiting for a choking round (up to 15 s) to be sent anything: every peer is unchoked,
    // the upload cap is shared among them.
    pack.set_int(lt::settings_pack::allowed_fast_set_size, 0);
    // Nor are a newcomer's first pieces picked at random (libtorrent's way to have something
    // to trade soon): in the terminal's log they came before the pieces the player waited for.
    pack.set_int(lt::settings_pack::initial_picker_threshold, 0);
    // Connections it opens are TCP: uTP yields to any other traffic as soon as delays grow,
    // which a stream cannot afford (the four-viewer swarm test took 10-44 s over uTP against
    // 5-25 s over TCP). Peers that open uTP connections to it are still taken.
    pack.set_bool(lt::settings_pack::enable_outgoing_utp, false);
    pack.set_int(lt::settings_pack::unchoke_slots_limit, -1);
    // Announce as often as the tracker asks (libtorrent's own floor is 5 minutes): a tracker
    // forgets a viewer that stays silent for a few of its intervals, and two viewers that
    // are both forgotten never meet.
    pack.set_int(lt::settings_pack::min_announce_interval, 1);
    // Keep about one second of requests in flight per peer, so that pieces hurried for a
    // seek do not queue behind seconds of others.
    pack.set_int(lt::settings_pack::request_queue_time, 1);
    // A media waits in upload mode until its metadata has been checked (see checkMetadata);
    // its seed must not drop it as redundant meanwhile.
    pack.set_bool(lt::settings_pack::close_redundant_connections, false);
    pack.set_str(lt::settings_pack::user_agent, "zorbidud-terminal/3.1");
    pack.set_str(lt::settings_pack::peer_fingerprint, settings.seeder ? SeederFingerprint : ViewerFingerprint);
    // The portal's seeders wait for the viewers to connect to them (they find them through the
    // tracker). A seeder's own connections come from passing ports of its address, where a
    // viewer may have banned a peer that sent it wrong data before: a good seeder taken for
    // it was banned in turn, and a swarm whose only good seeder was banned never finished.
    // A seeder sends to a few viewers at a time, in turns (libtorrent's round-robin seeding
    // choker), and steers its turns to the viewers that need a piece no other peer holds, the
    // one whose player is about to run dry first (SeedFocus); the others take what they lack
    // from the viewers ahead of them. With its
    // capped upload shared among every viewer, viewers playing the same part of a media all
    // got the same pieces from it at once (24 viewers 1 s apart: 7.3 copies of the media from
    // the seed). Turns given to the viewers with the fewest pieces (the "anti-leech" choker:
    // newcomers, which other viewers could feed) left the viewers ahead waiting for new pieces
    // (8 viewers 3 s apart: 32-52 s of stall in all); in turns alone, 24 viewers stalled
    // 549-568 s in all and the seed sent 2.5-2.6 copies; in turns steered to the viewers that
    // need them, 8 viewers stalled 1.0-15.6 s in all and 24 viewers 168-338 s, 1.9-2.1 copies.
    if (settings.seeder) {
        pack.set_bool(lt::settings_pack::seeding_outgoing_connections, false);
        pack.set_int(lt::settings_pack::unchoke_slots_limit, SeederUploadSlots);
        pack.set_int(lt::settings_pack::seed_choking_algorithm, lt::settings_pack::round_robin);
    }
    return pack;
}
