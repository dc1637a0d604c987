#pragma once
#include "platform/PlayerControl.h"
#include "platform/mpv/CacheStreamProtocol.h"
#include "platform/mpv/MediaAddress.h"
#include "platform/mpv/MpvTracks.h"
#include "platform/mpv/PlayStateMapping.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QRect>

#include <functional>
#include <future>

struct mpv_handle;
struct mpv_event;
class DownloadCache;
class MediaDownload;
class MpvVideoWidget;
class QvodFeed;
class TerminalLink;
class VideoAdjustPanel;

// The player on libmpv. Network media play from the download cache while it fills;
// "qvod://" media play from the terminal's loopback stream (or from their finished file);
// local files play directly. Nothing but an accepted address reaches libmpv.
class MpvPlayer : public PlayerControl
{
    Q_OBJECT
public:
    // Gets its libmpv core from `makeCore` (a new, initialised core, or null when libmpv
    // fails; it may run on another thread) when it first gives libmpv something to open,
    // or ahead of that through prepare(), and owns it. Without a
    // `terminal`, "qvod://" media are refused.
    MpvPlayer(std::function<mpv_handle *()> makeCore, const QString &downloadFolder, TerminalLink *terminal,
              QWidget *parent);
    ~MpvPlayer() override;

    QWidget *widget() override;
    QString mediaUrl() const override { return m_url; }
    void setMediaUrl(const QString &url) override;
    bool play() override;
    void pause() override;
    void stop() override;
    void setMute(bool mute) override;
    void setFullScreen(bool fullScreen) override;
    void setVideoCovered(bool covered) override;
    int volume() const override;
    void setVolume(int percent) override;
    int duration() const override;
    int position() const override;
    void setPosition(int seconds) override;
    double speed() const override { return m_speed; }
    void setSpeed(double speed) override;
    bool saveScreenshot(const QString &path) override;
    int playState() const override;
    QString failure() const override;
    bool findsNoPeer() const override;
    bool hasVideo() const override { return m_videoTrack && !m_coverPicture; }
    int downloadRate() const override;
    int downloadProgress() const override;
    int mediaRate() const override;
    void showVideoAdjust(int mode) override;
    void preloadUrl(const QString &url) override;
    // Network media are downloaded into `folder` from now on.
    void setDownloadFolder(const QString &folder);
    // Hardware decoding ("auto-safe") or none, from the next frame decoded on.
    void setHardwareDecoding(bool on);
    void setAdPageUrl(const QString &url) override { m_adPageUrl = url; }
    QList<MediaTrack> tracks() const override { return m_tracks.list(); }
    void selectTrack(MediaTrack::Kind kind, int id) override { m_tracks.select(m_url, kind, id); }
    bool addSubtitleFile(const QString &path) override { return m_tracks.addSubtitleFile(m_url, path); }
    // Makes the libmpv core on a thread of its own, unless there is one already: the first
    // media then opens without waiting for libmpv to load and start.
    void prepare() override;

    // The page address given through setAdPageUrl, for the window to show while idle.
    QString adPageUrl() const { return m_adPageUrl; }
    // True while the sound is muted.
    bool muted() const { return m_muted; }
    // What libmpv was last given to open: a local path or a cache stream address.
    QString loadedAddress() const { return m_loaded; }

private slots:
    void drainEvents();

private:
    void load();
    // Gives the core the hardware decoding asked for, and logs what it took.
    void applyHardwareDecoding();
    // Makes the libmpv core once, the first time the player needs it; false when libmpv fails.
    bool ensureCore();
    // Hands a "qvod://" media to the terminal; libmpv opens it once the terminal gives its source.
    void loadQvod();
    void openQvodSource(bool again);
    // Seconds of the media libmpv holds ahead of its play position: 0 while it opens, -1 when it cannot tell.
    double bufferedSeconds() const;
    void dropFeed();
    // Hands the prepared media to libmpv once the video surface can take it.
    void startPendingLoad();
    // Asks libmpv to report every property the player follows, and to wake it for each event.
    void observeProperties();
    void handleEvent(const mpv_event &event);
    void leaveFullScreen();
    void command(std::initializer_list<const char *> args, quint64 tag = 0);
    // Sets a yes/no property without waiting for libmpv.
    void setFlag(const char *name, bool on);
    // Pauses or goes on, and reports it so from now on.
    void setPause(bool paused);
    void takeLoadAnswer(const mpv_event &event);

    std::function<mpv_handle *()> m_makeCore;
    std::future<mpv_handle *> m_preparedCore;  // a core in the making (prepare()), until taken
    mpv_handle *m_mpv = nullptr;  // until the first media opens
    CacheStreamProtocol m_streams;
    MpvTracks m_tracks;
    DownloadCache *m_cache;
    bool m_hardwareDecoding = false;
    QPointer<MediaDownload> m_download;  // feeds the current network media
    TerminalLink *m_terminal;
    QPointer<QvodFeed> m_feed;           // feeds the current "qvod://" media
    QPointer<MpvVideoWidget> m_video;
    QPointer<VideoAdjustPanel> m_adjust;
    QWidget *m_windowParent = nullptr;
    QRect m_windowGeometry;

    QString m_url;           // as the caller set it
    QString m_refusal;       // why a "qvod://" address was refused
    MediaAddress m_address;  // as accepted
    QString m_loaded;        // what libmpv was given
    QByteArray m_pendingLoad; // what libmpv gets once the video surface exists
    int m_pendingStart = 0;   // where that load starts, in seconds
    double m_lastTime = 0;    // the last position libmpv reported for the current media
    double m_seekTarget = 0;  // where the newest seek goes; the position until libmpv gets there
    QDeadlineTimer m_seekPending{qint64(0)}; // running while libmpv has not reported the seek's place
    QString m_adPageUrl;
    PlaybackFacts m_facts;
    quint64 m_entry = 0;     // libmpv playlist entry of the current media; 0 until its load is answered
    quint64 m_loadRequest = 0; // tag of the newest load command, whose answer names that entry
    quint64 m_starting = 0;  // entry libmpv last began to open
    bool m_videoTrack = false;    // libmpv shows a video track
    bool m_coverPicture = false;  // that track is a still cover picture of a sound file
    bool m_playingTold = false;   // the start of the current media's playback went to the event log
    double m_duration = 0;
    double m_position = 0;
    double m_volume = 100;
    double m_speed = 1;
    bool m_muted = false;
    quint64 m_lengthRequest = 0;  // tag of the newest question for the media's length
    qint64 m_localSize = 0;
};
