#pragma once
#include "core/files/DownloadNames.h"
#include "terminal/EngineSettings.h"
#include "terminal/HeldReport.h"
#include "terminal/ResumeStore.h"
#include "core/addresses/QvodAddress.h"

#include <libtorrent/session.hpp>
#include <libtorrent/torrent_handle.hpp>

#include <QHash>
#include <QObject>
#include <QString>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <vector>

// What the terminal knows of one media it holds.
struct MediaFacts {
    QString state;           // "metadata", "connecting", "downloading", "complete", "lost", "failed"
    int rateKB = 0;
    int uploadRateKB = 0;
    int progress = 0;        // thousandths
    int peers = 0;
    bool waiting = false;
    qint64 downloaded = 0;   // payload bytes received from peers in this run
    qint64 uploaded = 0;     // payload bytes sent to peers in this run
    qint64 fromSeeders = 0;  // of `downloaded`, what came from the portal's seeders
    int hashFailures = 0;
    QString error;           // why the media failed, or the tracker's last complaint
    bool diskFull = false;   // it failed because the download folder's disk is full
};

// One media of the session.
struct MediaEntry {
    QvodAddress address;
    QString path;            // absolute path of its file in the download folder
    lt::torrent_handle handle;
    bool play = false;
    bool everConnected = false;
    bool metadataChecked = false;
    int waitingReads = 0;
    int hurriedFirst = -1;   // the pieces last hurried for a read: [hurriedFirst, hurriedLast]
    int hurriedLast = -1;
    qint64 readOffset = 0;   // where a read last waited, and when (engine clock, ms; -1 never)
    qint64 readClockMs = -1;
    qint64 startOffset = 0;  // where the player started or last sought
    qint64 lastReadMs = 0;   // when its player last read (engine clock, ms)
    std::vector<bool> windowed; // the pieces fetched while its player reads (empty: the whole media)
    qint64 waitSeenWithBytes = -1; // where a read waited at the last look although its bytes were there
    bool tradingPeers = false; // some of its peers are fetching it too (at the last look)
    int seedPeers = 0;       // how many of its peers hold it all (at the last look)
    qint64 doneBefore = -1;  // bytes it had at the last look, and since when (engine clock, ms)
    qint64 stuckSinceMs = 0;
    double readRate = 0;     // how fast the player's read position moves, bytes/s (0: not known yet)
    // What its player holds ahead of its play position, as the client last said; sent on to the portal's seeders.
    std::shared_ptr<PlayerHeld> held = std::make_shared<PlayerHeld>();
    int hashFailures = 0;
    QString failure;
    bool diskFull = false;   // the failure is a full disk
    QString trackerError;
    // Payload bytes from seeders: over connections still open (by peer address), and over closed ones.
    QHash<QString, qint64> seederConnections;
    qint64 fromClosedSeederConnections = 0;
};

// The terminal's BitTorrent engine: one libtorrent session that fetches "qvod://" media into
// the download folder, seeds what it holds, and tells the stream server which bytes are there.
class TorrentEngine : public QObject
{
    Q_OBJECT
public:
    explicit TorrentEngine(const EngineSettings &settings, QObject *parent = nullptr);
    ~TorrentEngine() override;

    // Starts the session and takes back the media held before a restart (from the state
    // folder); false (with a reason) when the download folder cannot be used.
    bool start(QString *error);
    // Adds a media (or finds it when already there); "play" favours the play position.
    MediaEntry *add(const QvodAddress &address, bool play);
    // Seeds a complete media from its .torrent file beside it; `trust` skips reading the file first.
    bool seedTorrentFile(const QString &torrentPath, bool trust, QString *error);
    // The media of this v1 info-hash (40 lowercase hex), or null.
    MediaEntry *find(const QByteArray &infoHash) const;
    // Drops a media from the session, then deletes its file when asked.
    void remove(const QByteArray &infoHash, bool deleteFile);
    // Every media held, in no particular order.
    QList<MediaEntry *> entries() const { return m_entries.values(); }
    // What a media's status tells the player (and brings its count of the seeders' bytes up to date).
    MediaFacts facts(MediaEntry *entry) const;
    // The port peers connect to.
    int peerPort() const;

    // The limits, seeding rule and download folder the user can change while it runs,
    // the limits as the session applies them.
    EngineSettings liveSettings() const;
    // Caps what all peers send and receive together (KB/s; 0: no limit), from now on.
    void setRateLimits(int downloadKB, int uploadKB);
    // Whether complete media are offered to other viewers: off pauses them, on resumes them.
    void setSeeding(bool seed);
    // Where media added from now on are saved; those held stay where they are. False (with
    // a reason) when the folder cannot be made or written.
    bool setDownloadFolder(const QString &folder, QString *error);

    // Where the bytes on disk that start at `offset` end (exclusive); `offset` when that byte is missing.
    qint64 readableUntil(const MediaEntry *entry, qint64 offset) const;
    // A read waits at `offset`: the pieces from there on get deadlines, nearest first.
    void hurry(MediaEntry *entry, qint64 offset);
    // The player read up to `offset`: the pieces fetched ahead of it move along.
    void reading(MediaEntry *entry, qint64 offset);

    // Ends the session in order (resume data saved, tracker told, files closed).
    void stop();

signals:
    // Some pieces or the metadata of a media arrived.
    void mediaChanged(const QByteArray &infoHash);

private:
    MediaEntry *addMedia(const QvodAddress &address, bool play, lt::add_torrent_params params);
    // Asks the session for the resume data of the media whose state changed since last time.
    void saveChangedMedia();
    // Looks after each media every few seconds: starts it again with fresh peers when it got
    // no piece for a while, fetches the rest once its player stopped reading, wakes a read
    // that waits for bytes already there, and keeps the short tick while some media waits
    // for its description or its player's first seconds.
    void watchMedia();
    // The session's tick: short while a capped terminal starts a media, so its messages flow.
    int tickMs() const;
    void setBusy(bool busy);
    // True until the player has its first seconds after a start or a seek.
    static bool isStarting(const MediaEntry *entry);
    // A peer's address as the log and the seeders' count write it: "ip:port".
    static QString endpointText(const lt::tcp::endpoint &endpoint);
    // Whether every piece of the next seconds from `first` that it lacks is held by a peer
    // that is not a seed (a viewer that got there first).
    static bool heldByOtherViewers(const MediaEntry *entry, const lt::torrent_info &info, int first);
    void readAlerts();
    void handleAlerts(const std::vector<lt::alert *> &alerts);
    void checkMetadata(MediaEntry *entry);
    // Lets a checked media fetch pieces, those the player reads next first.
    void startFetching(MediaEntry *entry);
    // Adds what the seeders sent since the last look to the media's count.
    qint64 countSeederBytes(MediaEntry *entry) const;
    void fail(MediaEntry *entry, const QString &reason);
    // Pauses a complete media when seeding is off, resumes it when on.
    void applySeeding(MediaEntry *entry);
    MediaEntry *entryOf(const lt::torrent_handle &handle) const;

    EngineSettings m_settings;
    std::unique_ptr<lt::session> m_session;
    DownloadNames m_names;
    ResumeStore m_resume;
    QTimer m_saveTimer;
    QTimer m_peerWatch;
    bool m_busy = false;     // some media is starting
    QElapsedTimer m_clock;
    QHash<QByteArray, MediaEntry *> m_entries;
};
