#pragma once
#include <QList>
#include <QObject>
#include <QString>

class QWidget;

// One audio or subtitle track of the playing media.
struct MediaTrack {
    enum Kind { Audio, Subtitle };
    Kind kind = Audio;
    int id = 0;          // the engine's number of the track, from 1
    QString title;       // as the media names it; may be empty
    QString language;    // as the media names it (e.g. "chi", "eng"); may be empty
    bool selected = false;
    bool external = false;  // a subtitle file beside the media or loaded by the user
};

// The embedded player: plays one media (local file, http/https address, or "qvod://"
// address through the terminal) and reports its state once asked. Positions and lengths
// are whole seconds.
class PlayerControl : public QObject
{
    Q_OBJECT
public:
    // The player's state codes as the status strip shows them.
    enum State {
        Ready = 0,              // nothing playing: finished (media loaded) or ready
        Stopped = 1,
        Paused = 2,
        Playing = 3,
        Buffering = 4,
        Waiting = 5,
        Ended = 6,
        PreparingRead = 7,
        Reconnecting = 8,
        TorrentDownloading = 9,
        Connecting = 10,
        Stopping = 11,
    };

    using QObject::QObject;
    ~PlayerControl() override = default;

    // The video surface to place in the player area.
    virtual QWidget *widget() = 0;

    // Address of the loaded media; empty means nothing loaded.
    virtual QString mediaUrl() const = 0;
    // Loads a media; Play follows.
    virtual void setMediaUrl(const QString &url) = 0;
    // Starts or resumes the loaded media; false when the player refuses it or nothing is loaded.
    virtual bool play() = 0;
    // Pauses.
    virtual void pause() = 0;
    // Stops; the media address stays.
    virtual void stop() = 0;
    // Mutes (true) or restores sound (false).
    virtual void setMute(bool mute) = 0;
    // Enters full screen; Esc or a double-click returns.
    virtual void setFullScreen(bool fullScreen) = 0;
    // Hides the video while the window covers it with its placeholder (nothing drawn by the
    // window can lie over the video itself), or shows it again; in full screen it shows.
    virtual void setVideoCovered(bool covered) = 0;
    // Volume in percent 0..100; writes outside are clamped, the value read back is the truth.
    virtual int volume() const = 0;
    virtual void setVolume(int percent) = 0;
    // Length in seconds; 0 while unknown.
    virtual int duration() const = 0;
    // Play position in seconds; writing seeks.
    virtual int position() const = 0;
    virtual void setPosition(int seconds) = 0;
    // Playback speed, 1 for normal; it stays for the media that follow.
    virtual double speed() const = 0;
    virtual void setSpeed(double speed) = 0;
    // Saves the picture shown now, at the video's own size, as a PNG file at `path`; false
    // when no picture shows.
    virtual bool saveScreenshot(const QString &path) = 0;
    // One of State.
    virtual int playState() const = 0;
    // Why the loaded media stopped for good, in words for the status strip (a refused
    // "qvod://" address, a file the terminal will not overwrite); empty otherwise.
    virtual QString failure() const = 0;
    // True while a "qvod://" media has found no peer to download from for 30 s (since it was
    // added, or since the last peer went); the terminal keeps looking.
    virtual bool findsNoPeer() const = 0;
    // True while the loaded media shows moving pictures (false for sound alone, even with a cover picture).
    virtual bool hasVideo() const = 0;
    // Current download rate in KB/s; 0 when nothing arrives.
    virtual int downloadRate() const = 0;
    // Downloaded share of the media in thousandths (a local file reports 1000).
    virtual int downloadProgress() const = 0;
    // Bit rate of the playing media in kbps.
    virtual int mediaRate() const = 0;
    // Opens the video adjustment panel (brightness, contrast, saturation, gamma, hue).
    virtual void showVideoAdjust(int mode) = 0;
    // Starts downloading another media in the background while this one plays.
    virtual void preloadUrl(const QString &url) = 0;
    // The page the player shows while idle.
    virtual void setAdPageUrl(const QString &url) = 0;
    // The audio and subtitle tracks of the loaded media (subtitle files with the media's
    // name beside a local file are loaded with it).
    virtual QList<MediaTrack> tracks() const = 0;
    // Switches to an audio or a subtitle track; subtitle 0 turns subtitles off. The choice is
    // kept for this media and comes back when it plays again while the client runs.
    virtual void selectTrack(MediaTrack::Kind kind, int id) = 0;
    // Loads a subtitle file for the loaded media and shows it; false when it cannot be read.
    virtual bool addSubtitleFile(const QString &path) = 0;
    // Gets ready in the background for the first media, so that it starts sooner (nothing
    // to do by default).
    virtual void prepare() {}

signals:
    // A "qvod://" media needs the terminal, which does not answer.
    void terminalNeeded();
    // The loaded media played to its end, told as soon as the engine reports it.
    void mediaEnded();
};

// Creates the player; also tells at start-up whether a player can be created at all.
class PlayerEngine
{
public:
    virtual ~PlayerEngine() = default;
    // False exactly when no player can be created on this computer.
    virtual bool isAvailable() = 0;
    // A new player inside `parent`.
    virtual PlayerControl *createPlayer(QWidget *parent) = 0;
    // Where network media are downloaded.
    virtual QString downloadFolder() const = 0;
    // Downloads go to `folder` from now on, for the players made already too; "" : the default.
    virtual void setDownloadFolder(const QString &folder) = 0;
    // Decodes video on the graphics card where the driver offers a safe way ("auto-safe"), or never.
    virtual void setHardwareDecoding(bool on) = 0;
};
