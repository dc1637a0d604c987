#include "terminal/TorrentEngine.h"
#include "terminal/FetchWindow.h"
#include "terminal/SeedFocus.h"

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/alert_types.hpp>
#include <libtorrent/extensions/ut_metadata.hpp>
#include <libtorrent/extensions/ut_pex.hpp>
#include <libtorrent/ip_filter.hpp>
#include <libtorrent/peer_info.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

namespace {
// Which names of the download folder the terminal gave, kept apart from the player's own list.
const QString NamesListFile = QStringLiteral(".zorbidud-terminal-names.json");
// How often the engine looks for media that get no pieces, and after how long it acts.
constexpr int PeerWatchMs = 2000;
constexpr int StuckMs = 10000;
// How often the resume data of changed media is written (what a crash may lose at most).
constexpr int SaveEveryMs = 2000;

QByteArray hexOf(const lt::sha1_hash &hash)
{
    return QByteArray(reinterpret_cast<const char *>(hash.data()), int(hash.size())).toHex();
}

QByteArray hexOf(const lt::torrent_handle &handle)
{
    return handle.is_valid() ? hexOf(handle.info_hashes().v1) : QByteArray();
}

// Nothing is left to fetch from peers: every piece is there, or passed its check and is
// being written.
bool nothingToFetch(const lt::torrent_status &status)
{
    return status.is_finished || (status.total_wanted > 0 && status.total_wanted_done == status.total_wanted);
}

}

TorrentEngine::TorrentEngine(const EngineSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings), m_names(settings.downloadDir, NamesListFile), m_resume(settings.stateDir)
{
    m_clock.start();
    m_peerWatch.setInterval(PeerWatchMs);
    connect(&m_peerWatch, &QTimer::timeout, this, &TorrentEngine::watchMedia);
    m_saveTimer.setInterval(SaveEveryMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &TorrentEngine::saveChangedMedia);
}

TorrentEngine::~TorrentEngine()
{
    stop();
    qDeleteAll(m_entries);
}

bool TorrentEngine::start(QString *error)
{
    if (!QDir().mkpath(m_settings.downloadDir) || !QFileInfo(m_settings.downloadDir).isWritable()) {
        *error = QStringLiteral("download folder cannot be written: ") + m_settings.downloadDir;
        return false;
    }
    // libtorrent's own plugins but its "smart ban": after a piece from a peer sending damaged
    // data failed its check, it banned the portal's good seeder with it within a second, again
    // after every restart, and a swarm whose other viewers had not yet got the same pieces
    // never finished (four viewers and a peer that sends damaged data: 2 runs in 8 stuck for a
    // minute or more). Without it the engine bans the peer that sent a failing piece itself,
    // once that peer has sent a few.
    std::vector<std::shared_ptr<lt::plugin>> plugins;
    // A seeder sends first to the viewer whose player is about to run dry; a viewer tells the
    // seeders what its player holds.
    plugins.push_back(m_settings.seeder ? MakeSeedFocus() : MakeHeldReports());
    m_session = std::make_unique<lt::session>(lt::session_params(SessionSettings(m_settings), std::move(plugins)));
    m_session->add_extension(&lt::create_ut_metadata_plugin);
    m_session->add_extension(&lt::create_ut_pex_plugin);
    setRateLimits(m_settings.maxDownloadKB, m_settings.maxUploadKB);
    m_session->set_alert_notify([this] {
        QMetaObject::invokeMethod(this, &TorrentEngine::readAlerts, Qt::QueuedConnection);
    });
    m_peerWatch.start();
    if (m_resume.isEnabled()) {
        for (ResumeStore::Saved saved : m_resume.load()) {
            // What a player read in the last run is over: the whole media is fetched again.
            saved.params.piece_priorities.clear();
            addMedia(saved.address, saved.play, saved.params);
        }
        m_saveTimer.start();
    }
    return true;
}

int TorrentEngine::peerPort() const
{
    return m_session ? m_session->listen_port() : 0;
}

EngineSettings TorrentEngine::liveSettings() const
{
    EngineSettings live = m_settings;
    const lt::settings_pack applied = m_session->get_settings();
    live.maxDownloadKB = applied.get_int(lt::settings_pack::download_rate_limit) / 1024;
    live.maxUploadKB = applied.get_int(lt::settings_pack::upload_rate_limit) / 1024;
    return live;
}

void TorrentEngine::setRateLimits(int downloadKB, int uploadKB)
{
    m_settings.maxDownloadKB = std::max(0, downloadKB);
    m_settings.maxUploadKB = std::max(0, uploadKB);
    const bool capped = m_settings.maxDownloadKB > 0 || m_settings.maxUploadKB > 0;
    lt::settings_pack pack;
    pack.set_int(lt::settings_pack::tick_interval, tickMs());
    pack.set_int(lt::settings_pack::download_rate_limit, m_settings.maxDownloadKB * 1024);
    pack.set_int(lt::settings_pack::upload_rate_limit, m_settings.maxUploadKB * 1024);
    m_session->apply_settings(std::move(pack));
    if (capped) {
        // Peers of the local network are in a class of their own with no limit: put every
        // address in the global class, whose limit the settings set.
        lt::ip_filter classes;
        classes.add_rule(lt::make_address("0.0.0.0"), lt::make_address("255.255.255.255"),
                         1u << static_cast<std::uint32_t>(lt::session::global_peer_class_id));
        m_session->set_peer_class_filter(classes);
    }
}

void TorrentEngine::setSeeding(bool seed)
{
    m_settings.seed = seed;
    for (MediaEntry *entry : std::as_const(m_entries))
        applySeeding(entry);
}

void TorrentEngine::applySeeding(MediaEntry *entry)
{
    if (!entry->handle.is_valid() || !entry->failure.isEmpty() || !entry->metadataChecked)
        return;
    const lt::torrent_status status = entry->handle.status({});
    const bool paused = bool(status.flags & lt::torrent_flags::paused);
    if (!m_settings.seed && status.is_seeding && !paused) {
        entry->handle.pause(lt::torrent_handle::graceful_pause);
        qInfo().noquote() << entry->address.infoHash << "complete: not seeded";
    } else if (m_settings.seed && paused) {
        entry->handle.resume();
        qInfo().noquote() << entry->address.infoHash << "seeded again";
    }
}

bool TorrentEngine::setDownloadFolder(const QString &folder, QString *error)
{
    const QString absolute = QDir(folder).absolutePath();
    if (QDir::isRelativePath(folder) || !QDir().mkpath(absolute) || !QFileInfo(absolute).isWritable()) {
        *error = QStringLiteral("download folder cannot be written: ") + folder;
        return false;
    }
    if (absolute != m_settings.downloadDir) {
        m_settings.downloadDir = absolute;
        m_names = DownloadNames(absolute, NamesListFile);
        qInfo().noquote() << "download folder now" << absolute;
    }
    return true;
}

MediaEntry *TorrentEngine::find(const QByteArray &infoHash) const
{
    return m_entries.value(infoHash.toLower());
}

MediaEntry *TorrentEngine::add(const QvodAddress &address, bool play)
{
    if (MediaEntry *known = find(address.infoHash)) {
        if (play && !known->play) {
            known->play = true;
            known->handle.unset_flags(lt::torrent_flags::sequential_download);
            known->handle.save_resume_data(lt::torrent_handle::save_info_dict);
        }
        // A media asked for again (played, or played after its preload) looks for peers now,
        // within the tracker's `min interval`.
        if (known->handle.is_valid() && known->failure.isEmpty())
            known->handle.force_reannounce();
        return known;
    }
    MediaEntry *entry = addMedia(address, play, lt::add_torrent_params());
    if (entry->handle.is_valid())
        entry->handle.save_resume_data();
    qInfo().noquote() << entry->address.infoHash << "added to" << (play ? "play" : "preload") << "as"
                      << QFileInfo(entry->path).fileName();
    return entry;
}

MediaEntry *TorrentEngine::addMedia(const QvodAddress &address, bool play, lt::add_torrent_params params)
{
    auto *entry = new MediaEntry;
    entry->address = address;
    entry->play = play;
    // A media held before a restart stays in the folder it was saved in, which the user may
    // have changed since; a new one goes to the download folder.
    const QString folder = params.save_path.empty() ? m_settings.downloadDir
                                                    : QDir(QString::fromStdString(params.save_path)).absolutePath();
    const QString key = QString::fromLatin1(address.infoHash);
    const QString name = folder == m_settings.downloadDir ? m_names.claim(key, address.fileName)
                                                          : DownloadNames(folder, NamesListFile).claim(key, address.fileName);
    entry->path = QDir(folder).absoluteFilePath(name);

    // `params` is empty for a new media, or what the resume data kept (the torrent's
    // description and the pieces on disk) for one held before a restart.
    const QByteArray raw = QByteArray::fromHex(address.infoHash);
    params.info_hashes.v1 = lt::sha1_hash(raw.constData());
    params.save_path = folder.toStdString();
    params.name = address.fileName.toStdString();
    params.trackers.clear();
    params.tracker_tiers.clear();
    if (!m_settings.tracker.isEmpty())
        params.trackers.push_back(m_settings.tracker.toStdString());
    // No piece is fetched before the metadata has been checked against the address and the
    // file has its name in the folder (see checkMetadata).
    params.flags = lt::torrent_flags::update_subscribe | lt::torrent_flags::apply_ip_filter
        | lt::torrent_flags::upload_mode;
    // A preloaded media comes in from its start; a played one around what the player reads.
    if (!play)
        params.flags |= lt::torrent_flags::sequential_download;
    if (!m_settings.pex)
        params.flags |= lt::torrent_flags::disable_pex;
    params.renamed_files.clear();
    params.renamed_files[lt::file_index_t(0)] = name.toStdString();
    params.userdata = lt::client_data_t(&entry->held);
    lt::error_code ec;
    entry->handle = m_session->add_torrent(std::move(params), ec);
    if (ec) {
        entry->failure = QString::fromStdString(ec.message());
        qWarning().noquote() << address.infoHash << "cannot be added:" << entry->failure;
    }
    m_entries.insert(address.infoHash, entry);
    setBusy(true);
    return entry;
}

bool TorrentEngine::seedTorrentFile(const QString &torrentPath, bool trust, QString *error)
{
    lt::error_code ec;
    auto info = std::make_shared<lt::torrent_info>(torrentPath.toStdString(), ec);
    if (ec || info->num_files() != 1) {
        *error = torrentPath + QStringLiteral(": not a single-file torrent");
        return false;
    }
    auto *entry = new MediaEntry;
    const QByteArray hash = hexOf(info->info_hashes().v1);
    const QString name = QString::fromStdString(std::string(info->files().file_path(lt::file_index_t(0))));
    entry->address = QvodAddress::parse(QStringLiteral("qvod://%1|%2|%3|")
                                            .arg(info->total_size()).arg(QString::fromLatin1(hash), name));
    const QString folder = QFileInfo(torrentPath).absolutePath();
    entry->path = QDir(folder).filePath(name);
    entry->metadataChecked = true;

    lt::add_torrent_params params;
    params.ti = info;
    params.save_path = folder.toStdString();
    if (!m_settings.tracker.isEmpty())
        params.trackers.push_back(m_settings.tracker.toStdString());
    params.flags = lt::torrent_flags::update_subscribe | lt::torrent_flags::apply_ip_filter;
    if (!m_settings.pex)
        params.flags |= lt::torrent_flags::disable_pex;
    // Files this program made itself need not be read through before seeding starts.
    if (trust)
        params.have_pieces.resize(info->num_pieces(), true);
    entry->handle = m_session->add_torrent(std::move(params), ec);
    if (ec) {
        *error = torrentPath + QStringLiteral(": ") + QString::fromStdString(ec.message());
        delete entry;
        return false;
    }
    m_entries.insert(hash, entry);
    return true;
}

void TorrentEngine::remove(const QByteArray &infoHash, bool deleteFile)
{
    MediaEntry *entry = m_entries.take(infoHash.toLower());
    if (!entry)
        return;
    m_resume.forget(entry->address.infoHash);
    qInfo().noquote() << entry->address.infoHash << "removed" << (deleteFile ? "with its file" : "");
    if (entry->handle.is_valid()) {
        // Wait until the session let go of the torrent, so the file is never written again.
        const lt::info_hash_t hashes = entry->handle.info_hashes();
        m_session->remove_torrent(entry->handle);
        QDeadlineTimer deadline(5000);
        bool gone = false;
        while (!gone && !deadline.hasExpired()) {
            m_session->wait_for_alert(lt::milliseconds(100));
            std::vector<lt::alert *> alerts;
            m_session->pop_alerts(&alerts);
            for (lt::alert *a : alerts)
                if (auto *removed = lt::alert_cast<lt::torrent_removed_alert>(a))
                    gone = gone || removed->info_hashes == hashes;
            // The other media's news of this batch (pieces, resume data) counts as well.
            handleAlerts(alerts);
        }
    }
    const QFileInfo file(entry->path);
    if (deleteFile && file.isFile() && !file.isSymLink())
        QFile::remove(entry->path);
    delete entry;
    // Reads waiting for its pieces end now.
    emit mediaChanged(infoHash.toLower());
}

QString TorrentEngine::endpointText(const lt::tcp::endpoint &endpoint)
{
    return QString::fromStdString(endpoint.address().to_string()) + u':' + QString::number(endpoint.port());
}

qint64 TorrentEngine::countSeederBytes(MediaEntry *entry) const
{
    std::vector<lt::peer_info> peers;
    entry->handle.get_peer_info(peers);
    QHash<QString, qint64> open;
    for (const lt::peer_info &peer : peers)
        if (std::string_view(peer.pid.data(), sizeof SeederFingerprint - 1) == SeederFingerprint)
            open.insert(endpointText(peer.ip), peer.total_download);
    // A connection gone since the last look keeps what it had sent by then.
    for (auto it = entry->seederConnections.cbegin(); it != entry->seederConnections.cend(); ++it)
        if (!open.contains(it.key()))
            entry->fromClosedSeederConnections += it.value();
    entry->seederConnections = open;
    qint64 total = entry->fromClosedSeederConnections;
    for (const qint64 bytes : std::as_const(open))
        total += bytes;
    return total;
}

MediaFacts TorrentEngine::facts(MediaEntry *entry) const
{
    MediaFacts facts;
    facts.waiting = entry->waitingReads > 0;
    facts.hashFailures = entry->hashFailures;
    facts.error = entry->failure.isEmpty() ? entry->trackerError : entry->failure;
    facts.diskFull = entry->diskFull;
    if (!entry->failure.isEmpty() || !entry->handle.is_valid()) {
        facts.state = QStringLiteral("failed");
        return facts;
    }
    const lt::torrent_status status = entry->handle.status();
    facts.rateKB = status.download_payload_rate / 1024;
    facts.uploadRateKB = status.upload_payload_rate / 1024;
    facts.progress = status.progress_ppm / 1000;
    facts.peers = status.num_peers;
    facts.downloaded = status.total_payload_download;
    facts.uploaded = status.total_payload_upload;
    facts.fromSeeders = countSeederBytes(entry);
    if (status.num_peers > 0)
        entry->everConnected = true;
    if (!status.has_metadata || !entry->metadataChecked)
        facts.state = QStringLiteral("metadata");
    else if (status.is_seeding)
        facts.state = QStringLiteral("complete");
    else if (status.num_peers == 0)
        facts.state = entry->everConnected ? QStringLiteral("lost") : QStringLiteral("connecting");
    else
        facts.state = QStringLiteral("downloading");
    return facts;
}

int TorrentEngine::tickMs() const
{
    // Rate limits hand out their quota at every tick of the session, and each message of a
    // capped peer (handshake, metadata, requests, every block) waits for one: a lone viewer's
    // description came 0.5 s after it connected with ticks of 100 ms, 0.17 s with ticks of 20.
    // The portal's seeder serves every start. A viewer's terminal ticks that fast only while a
    // media starts: the ticks cost an idle terminal 0.35 % of a core, and a swarm of 8 viewers
    // stalled longer with them throughout (about 50 s in all against 37 s).
    if (m_settings.maxDownloadKB <= 0 && m_settings.maxUploadKB <= 0)
        return 500;
    return m_busy || m_settings.seeder ? 20 : 100;
}

void TorrentEngine::setBusy(bool busy)
{
    if (busy == m_busy || !m_session)
        return;
    m_busy = busy;
    lt::settings_pack pack;
    pack.set_int(lt::settings_pack::tick_interval, tickMs());
    m_session->apply_settings(std::move(pack));
}

void TorrentEngine::watchMedia()
{
    const qint64 now = m_clock.elapsed();
    bool busy = false;
    for (MediaEntry *entry : std::as_const(m_entries)) {
        if (!entry->handle.is_valid() || !entry->failure.isEmpty())
            continue;
        if (!entry->metadataChecked) {
            busy = true;
            continue;
        }
        // A read that still waits for bytes that were there at the last look too was not woken
        // by the alert of their piece (at a single look, the alert may be on its way).
        const bool bytesThere = entry->waitingReads > 0 && readableUntil(entry, entry->readOffset) > entry->readOffset;
        if (bytesThere && entry->waitSeenWithBytes == entry->readOffset) {
            qWarning().noquote() << entry->address.infoHash << "a read waited for bytes that were there: woken";
            emit mediaChanged(entry->address.infoHash);
        }
        entry->waitSeenWithBytes = bytesThere ? entry->readOffset : -1;
        if (!entry->windowed.empty() && entry->waitingReads == 0 && now - entry->lastReadMs >= FetchIdleMs) {
            // Its player stopped reading (paused, or closed): the rest of the media comes now.
            entry->handle.prioritize_pieces(
                std::vector<lt::download_priority_t>(entry->windowed.size(), lt::default_priority));
            entry->windowed.clear();
        }
        const lt::torrent_status status = entry->handle.status({});
        busy = busy || (entry->play && isStarting(entry) && !nothingToFetch(status));
        entry->tradingPeers = status.num_peers > status.num_seeds;
        entry->seedPeers = status.num_seeds;
        if (nothingToFetch(status) || status.total_wanted_done != entry->doneBefore) {
            entry->doneBefore = status.total_wanted_done;
            entry->stuckSinceMs = now;
        } else if (now - entry->stuckSinceMs >= StuckMs) {
            // No piece for a while although pieces are missing: its peers went, or the only
            // ones holding the missing pieces were banned with a peer that sent wrong data
            // (libtorrent bans every peer of a piece that keeps failing). It starts again with
            // the peers the tracker names, their bans forgotten.
            qInfo().noquote() << entry->address.infoHash << "no piece for" << StuckMs / 1000
                              << "s: asking the tracker for peers again," << status.num_peers << "dropped";
            entry->handle.clear_peers();
            entry->handle.force_reannounce();
            entry->stuckSinceMs = now;
        }
    }
    setBusy(busy);
}

void TorrentEngine::saveChangedMedia()
{
    for (const MediaEntry *entry : std::as_const(m_entries))
        if (entry->handle.is_valid() && entry->failure.isEmpty() && entry->handle.need_save_resume_data())
            entry->handle.save_resume_data(lt::torrent_handle::save_info_dict);
}

void TorrentEngine::stop()
{
    if (!m_session)
        return;
    m_saveTimer.stop();
    m_session->set_alert_notify([] {});
    if (m_resume.isEnabled()) {
        // Every media's state as it is now, so the next start goes on from here.
        int pending = 0;
        for (const MediaEntry *entry : std::as_const(m_entries))
            if (entry->handle.is_valid() && entry->failure.isEmpty()) {
                entry->handle.save_resume_data(lt::torrent_handle::save_info_dict
                                               | lt::torrent_handle::flush_disk_cache);
                ++pending;
            }
        const QDeadlineTimer deadline(5000);
        while (pending > 0 && !deadline.hasExpired()) {
            m_session->wait_for_alert(lt::milliseconds(100));
            std::vector<lt::alert *> alerts;
            m_session->pop_alerts(&alerts);
            for (lt::alert *a : alerts) {
                if (auto *saved = lt::alert_cast<lt::save_resume_data_alert>(a)) {
                    --pending;
                    if (const MediaEntry *entry = entryOf(saved->handle))
                        m_resume.save(entry->address, entry->play, saved->params);
                } else if (lt::alert_cast<lt::save_resume_data_failed_alert>(a)) {
                    --pending;
                }
            }
        }
    }
    m_session.reset();
}

MediaEntry *TorrentEngine::entryOf(const lt::torrent_handle &handle) const
{
    return m_entries.value(hexOf(handle));
}
