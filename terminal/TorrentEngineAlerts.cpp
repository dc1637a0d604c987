// What the libtorrent session tells of the media: metadata arriving and checked against the
// address, pieces finished or failing their check, tracker troubles, saved resume data.
#include "terminal/TorrentEngine.h"

#include <libtorrent/alert_types.hpp>
#include <libtorrent/torrent_info.hpp>

#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

namespace {
// Less room than this left on the download folder's disk counts as a full disk.
constexpr qint64 FullDiskBytes = 1024 * 1024;

// Whether a media's file could not be written because its disk is full (a write into the
// media's mapped file on a full disk comes back as a bad address, not as "no space").
bool isDiskFull(const QString &path, const lt::file_error_alert &alert)
{
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    return alert.error == boost::system::errc::no_space_on_device || (disk.isValid() && disk.bytesAvailable() < FullDiskBytes);
}
} // namespace

void TorrentEngine::fail(MediaEntry *entry, const QString &reason)
{
    entry->failure = reason;
    qWarning().noquote() << entry->address.infoHash << "failed:" << reason;
    m_resume.forget(entry->address.infoHash);
    m_session->remove_torrent(entry->handle);
}

void TorrentEngine::checkMetadata(MediaEntry *entry)
{
    if (entry->metadataChecked || !entry->failure.isEmpty())
        return;
    const auto info = entry->handle.torrent_file();
    if (!info)
        return;
    if (info->num_files() != 1 || info->total_size() != entry->address.size) {
        fail(entry, QStringLiteral("the media does not match its address (size or file count)"));
        return;
    }
    // Refused now rather than forgotten at the next start with its file half there.
    if (m_resume.isEnabled() && !ResumeStore::canKeep(entry->address, info)) {
        fail(entry, QStringLiteral("the media has too many pieces (%1) for the terminal to keep it across restarts")
                        .arg(info->num_pieces()));
        return;
    }
    const QString name = QFileInfo(entry->path).fileName();
    if (QString::fromStdString(info->files().file_path(lt::file_index_t(0))) != name)
        entry->handle.rename_file(lt::file_index_t(0), name.toStdString());
    entry->metadataChecked = true;
    qInfo().noquote() << entry->address.infoHash << "description checked:" << info->num_pieces() << "pieces of"
                      << info->piece_length() << "bytes";
    entry->handle.save_resume_data(lt::torrent_handle::save_info_dict);
    applySeeding(entry);
    const auto state = entry->handle.status({}).state;
    if (state != lt::torrent_status::checking_files && state != lt::torrent_status::checking_resume_data)
        startFetching(entry);
}

void TorrentEngine::startFetching(MediaEntry *entry)
{
    if (!entry->metadataChecked || !entry->failure.isEmpty())
        return;
    // The first pieces a player reads are asked for before any other. This waits until the
    // session has checked the file on disk: priorities given before that did not hold, and the
    // first second of a start went to pieces from anywhere in the media (the terminal's log of
    // finished pieces showed it).
    if (entry->play) {
        entry->hurriedFirst = entry->hurriedLast = -1;
        hurry(entry, entry->readOffset);
    }
    entry->handle.unset_flags(lt::torrent_flags::upload_mode);
}

void TorrentEngine::readAlerts()
{
    if (!m_session)
        return;
    std::vector<lt::alert *> alerts;
    m_session->pop_alerts(&alerts);
    handleAlerts(alerts);
}

void TorrentEngine::handleAlerts(const std::vector<lt::alert *> &alerts)
{
    QSet<QByteArray> changed;
    for (lt::alert *a : alerts) {
        if (auto *dropped = lt::alert_cast<lt::alerts_dropped_alert>(a)) {
            // Alerts dropped while the queue was full may have told of pieces that came:
            // every media's waiting reads look again.
            qWarning().noquote() << "the engine dropped alerts:" << QString::fromStdString(dropped->message());
            for (const MediaEntry *entry : std::as_const(m_entries))
                changed.insert(entry->address.infoHash);
            continue;
        }
        auto *torrentAlert = dynamic_cast<lt::torrent_alert *>(a);
        MediaEntry *entry = torrentAlert ? entryOf(torrentAlert->handle) : nullptr;
        if (!entry)
            continue;
        // Metadata and pieces only come from peers: from then on, no peer means they were lost.
        if (lt::alert_cast<lt::metadata_received_alert>(a)) {
            entry->everConnected = true;
            checkMetadata(entry);
            changed.insert(entry->address.infoHash);
        } else if (lt::alert_cast<lt::add_torrent_alert>(a)) {
            checkMetadata(entry);
            changed.insert(entry->address.infoHash);
        } else if (lt::alert_cast<lt::torrent_checked_alert>(a)) {
            startFetching(entry);
        } else if (lt::alert_cast<lt::torrent_finished_alert>(a) || lt::alert_cast<lt::state_changed_alert>(a)) {
            applySeeding(entry);
        } else if (auto *asked = lt::alert_cast<lt::block_downloading_alert>(a)) {
            qInfo().noquote() << entry->address.infoHash << "asked piece" << static_cast<int>(asked->piece_index) << "block"
                              << asked->block_index << "of" << endpointText(asked->endpoint);
        } else if (auto *block = lt::alert_cast<lt::block_finished_alert>(a)) {
            qInfo().noquote() << entry->address.infoHash << "got piece" << static_cast<int>(block->piece_index) << "block"
                              << block->block_index << "from" << endpointText(block->endpoint);
        } else if (auto *piece = lt::alert_cast<lt::piece_finished_alert>(a)) {
            entry->everConnected = true;
            changed.insert(entry->address.infoHash);
            if (m_settings.logPieces)
                qInfo().noquote() << entry->address.infoHash << "piece" << static_cast<int>(piece->piece_index) << "in";
        } else if (auto *hashFailed = lt::alert_cast<lt::hash_failed_alert>(a)) {
            entry->everConnected = true;
            ++entry->hashFailures;
            qWarning().noquote() << entry->address.infoHash << "piece" << static_cast<int>(hashFailed->piece_index)
                                 << "failed its check: a peer sent wrong data";
        } else if (auto *banned = lt::alert_cast<lt::peer_ban_alert>(a)) {
            qWarning().noquote() << entry->address.infoHash << "peer banned:" << QString::fromStdString(banned->message());
        } else if (auto *gone = lt::alert_cast<lt::peer_disconnected_alert>(a)) {
            qInfo().noquote() << entry->address.infoHash << "peer gone:" << QString::fromStdString(gone->message());
        } else if (auto *trackerError = lt::alert_cast<lt::tracker_error_alert>(a)) {
            const QString problem = QStringLiteral("tracker: ") + QString::fromStdString(trackerError->message());
            if (problem != entry->trackerError)
                qWarning().noquote() << entry->address.infoHash << problem;
            entry->trackerError = problem;
        } else if (lt::alert_cast<lt::tracker_reply_alert>(a)) {
            if (!entry->trackerError.isEmpty())
                qInfo().noquote() << entry->address.infoHash << "the tracker answers again";
            entry->trackerError.clear();
        } else if (auto *saved = lt::alert_cast<lt::save_resume_data_alert>(a)) {
            if (entry->failure.isEmpty())
                m_resume.save(entry->address, entry->play, saved->params);
        } else if (auto *fileError = lt::alert_cast<lt::file_error_alert>(a)) {
            // The first error says why; the writes in flight then fail too, often less clearly.
            QString message = QString::fromStdString(fileError->message());
            if (entry->failure.isEmpty()) {
                entry->diskFull = isDiskFull(entry->path, *fileError);
                if (entry->diskFull)
                    message = QStringLiteral("the download folder's disk is full (") + message + ')';
                entry->failure = message;
            }
            qWarning().noquote() << entry->address.infoHash << "file error:" << message;
            changed.insert(entry->address.infoHash);
        }
    }
    for (const QByteArray &hash : changed)
        emit mediaChanged(hash);
}
