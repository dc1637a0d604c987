#include "platform/mpv/MpvPlayer.h"

#include "platform/mpv/DownloadCache.h"
#include "platform/mpv/MediaDownload.h"
#include "platform/mpv/MpvLibrary.h"
#include "platform/mpv/MpvVideoWidget.h"
#include "platform/mpv/PlayerEventLog.h"
#include "platform/mpv/QvodFeed.h"
#include "platform/mpv/VideoAdjustPanel.h"

#include "core/text/FileNameText.h"

#include <cmath>
#include <utility>

#include <QFile>
#include <QScreen>

#include <sys/stat.h>

using Session = PlaybackFacts::Session;
using Download = PlaybackFacts::Download;

namespace {

// How long a seek's place stands for the position at most, waiting for libmpv to report a
// time near it (a seek past the end lands at the end).
constexpr int SeekReportWithinMs = 3000;

// Size in bytes of a file named by its own bytes (0 when it cannot be read).
qint64 FileSize(const QString &path)
{
    struct stat info {};
    return ::stat(FileNameToBytes(path).constData(), &info) == 0 ? qint64(info.st_size) : 0;
}

} // namespace

MpvPlayer::MpvPlayer(std::function<mpv_handle *()> makeCore, const QString &downloadFolder, TerminalLink *terminal,
                     QWidget *parent)
    : PlayerControl(parent), m_makeCore(std::move(makeCore)), m_cache(new DownloadCache(downloadFolder, this)),
      m_terminal(terminal), m_video(new MpvVideoWidget(parent))
{
    connect(m_video, &MpvVideoWidget::leaveFullScreenRequested, this, &MpvPlayer::leaveFullScreen);
    connect(m_video, &MpvVideoWidget::surfaceReady, this, &MpvPlayer::startPendingLoad);
}

MpvPlayer::~MpvPlayer()
{
    if (m_preparedCore.valid())
        m_mpv = m_preparedCore.get();  // never handed to libmpv's users: only to be ended
    if (m_mpv)
        Mpv().set_wakeup_callback(m_mpv, nullptr, nullptr);
    delete m_adjust;
    delete m_cache;  // ends the downloads, so that reads waiting in libmpv return
    if (m_mpv)
        Mpv().terminate_destroy(m_mpv);
    delete m_video;  // after the core, whose video output draws in its window
}

void MpvPlayer::setDownloadFolder(const QString &folder)
{
    m_cache->setFolder(folder);
}

void MpvPlayer::setHardwareDecoding(bool on)
{
    m_hardwareDecoding = on;
    if (m_mpv)
        applyHardwareDecoding();
}

void MpvPlayer::applyHardwareDecoding()
{
    // Decoded frames stay on the graphics card only through the video output's interop, which
    // the core leaves unloaded unless hardware decoding is on (a video output made while it was
    // off gets the copying ways alone until its next making).
    Mpv().set_property_string(m_mpv, "gpu-hwdec-interop", m_hardwareDecoding ? "auto" : "no");
    Mpv().set_property_string(m_mpv, "hwdec", m_hardwareDecoding ? "auto-safe" : "no");
    mpv_node applied{};
    if (Mpv().get_property(m_mpv, "hwdec", MPV_FORMAT_NODE, &applied) >= 0) {
        qCInfo(PlayerEventLog, "hardware decoding: %s", applied.format == MPV_FORMAT_STRING ? applied.u.string : "?");
        Mpv().free_node_contents(&applied);
    }
}

void MpvPlayer::prepare()
{
    if (!m_mpv && !m_preparedCore.valid())
        m_preparedCore = std::async(std::launch::async, m_makeCore);
}

bool MpvPlayer::ensureCore()
{
    if (m_mpv)
        return true;
    m_mpv = m_preparedCore.valid() ? m_preparedCore.get() : m_makeCore();
    if (!m_mpv)
        return false;
    // The sound as the user set it before there was a core.
    Mpv().set_property(m_mpv, "volume", MPV_FORMAT_DOUBLE, &m_volume);
    int muted = m_muted;
    Mpv().set_property(m_mpv, "mute", MPV_FORMAT_FLAG, &muted);
    applyHardwareDecoding();
    m_streams.install(m_mpv);
    observeProperties();
    m_tracks.setCore(m_mpv);
    m_video->setCore(m_mpv);
    return true;
}

QWidget *MpvPlayer::widget()
{
    return m_video;
}

void MpvPlayer::setMediaUrl(const QString &url)
{
    m_url = url;
    if (url.isEmpty()) {
        m_pendingLoad.clear();
        command({"stop"});
        m_facts.session = Session::Idle;
        m_download = nullptr;
        dropFeed();
        m_loaded.clear();
        return;
    }
    load();
}

void MpvPlayer::dropFeed()
{
    if (!m_feed)
        return;
    m_feed->disconnect(this);
    m_feed->deleteLater();
    m_feed = nullptr;
}

void MpvPlayer::load()
{
    m_download = nullptr;
    dropFeed();
    m_localSize = 0;
    m_duration = m_position = m_lastTime = 0;
    m_seekPending.setRemainingTime(0);
    m_pendingStart = 0;
    m_refusal.clear();
    m_facts.eofReached = false;
    m_playingTold = false;
    qCInfo(PlayerEventLog, "loading %s", qUtf8Printable(m_url));
    if (QvodAddress::looksLikeQvod(m_url)) {
        loadQvod();
        return;
    }
    m_address = MediaAddress::classify(m_url);

    QString target;
    switch (m_address.kind) {
    case MediaAddress::Kind::Refused:
        command({"stop"});
        m_loaded.clear();
        m_facts.session = Session::Failed;
        m_refusal = m_url.startsWith(u'/') ? tr("无法播放：文件不存在或不能读取")
                                            : tr("无法播放：不支持这种播放地址");
        qWarning("player: refused media address");
        return;
    case MediaAddress::Kind::LocalFile:
        target = m_address.text;
        break;
    case MediaAddress::Kind::Network:
        target = m_cache->completeCopy(m_address.text);
        if (target.isEmpty()) {
            m_download = m_cache->download(m_address.text);
            target = m_streams.addressFor(m_download->file());
        }
        break;
    }
    if (m_address.kind != MediaAddress::Kind::Network || !m_download)
        m_localSize = FileSize(target);

    m_loaded = target;
    m_facts.session = Session::Opening;
    m_pendingLoad = FileNameToBytes(target);
    startPendingLoad();
}

void MpvPlayer::loadQvod()
{
    m_address = MediaAddress();
    m_loaded.clear();
    const QvodAddress address = QvodAddress::parse(m_url);
    if (!address.valid || !m_terminal) {
        command({"stop"});
        m_facts.session = Session::Failed;
        m_refusal = address.valid ? tr("无法连接P2P终端") : address.error;
        qWarning("player: refused media address: %s", qPrintable(address.error));
        return;
    }
    // Whatever played before ends now: the new media may wait for the terminal.
    m_entry = 0;
    command({"stop"});
    m_facts.session = Session::Opening;
    m_feed = new QvodFeed(*m_terminal, address, this);
    m_feed->setPlayerHeld([this] { return bufferedSeconds(); });
    connect(m_feed, &QvodFeed::terminalNeeded, this, &PlayerControl::terminalNeeded);
    connect(m_feed, &QvodFeed::sourceReady, this, &MpvPlayer::openQvodSource);
    m_feed->start();
}

double MpvPlayer::bufferedSeconds() const
{
    // Opening, it holds nothing yet.
    if (m_facts.session == Session::Opening)
        return 0;
    double seconds = -1;
    if (!m_mpv || m_facts.session != Session::Loaded
        || Mpv().get_property(m_mpv, "demuxer-cache-duration", MPV_FORMAT_DOUBLE, &seconds) < 0
        || !std::isfinite(seconds))
        return -1;
    return seconds;
}

void MpvPlayer::openQvodSource(bool again)
{
    if (m_facts.session != Session::Opening && m_facts.session != Session::Loaded && m_facts.session != Session::Failed)
        return;  // stopped by the user meanwhile: the next play opens it
    m_loaded = m_feed->source();
    m_facts.session = Session::Opening;
    // The terminal came back: the media goes on where it broke off.
    m_pendingStart = again ? int(m_lastTime) : 0;
    m_pendingLoad = m_loaded.toUtf8();
    startPendingLoad();
}

void MpvPlayer::startPendingLoad()
{
    // Without its surface libmpv cannot open the video output and drops the media.
    if (m_pendingLoad.isEmpty() || !m_video->hasSurface())
        return;
    const QByteArray file = std::exchange(m_pendingLoad, QByteArray());
    const int start = std::exchange(m_pendingStart, 0);
    if (!ensureCore()) {
        m_loaded.clear();
        m_facts.session = Session::Failed;
        m_refusal = tr("播放器无法启动");
        return;
    }
    // Until libmpv answers this load, events of the media it replaces are not ours to act on.
    m_entry = 0;
    // The media opens where it should and with the tracks chosen for it before: libmpv
    // switching tracks while the media starts may never finish starting it.
    QByteArrayList options;
    if (start > 0)
        options << "start=" + QByteArray::number(start);
    if (const QByteArray tracks = m_tracks.openingOptions(m_url); !tracks.isEmpty())
        options << tracks;
    // A whole file on the disk is read as it plays: no read-ahead held in memory for it.
    if (file.startsWith('/'))
        options << "cache=no";
    const QByteArray joined = options.join(',');
    command({"loadfile", file.constData(), "replace", joined.constData()}, ++m_loadRequest);
    // Only after the load: a media held at its end pauses itself again as long as it stays
    // loaded, and the new media would open paused.
    setPause(false);
}

bool MpvPlayer::play()
{
    switch (m_facts.session) {
    case Session::Idle:
        return false;
    case Session::Stopped:
    case Session::Stopping:
    case Session::Failed:
        load();
        return m_facts.session != Session::Failed;
    case Session::Opening:
    case Session::Loaded:
        if (m_facts.eofReached)
            command({"seek", "0", "absolute"});
        setPause(false);
        return true;
    }
    return false;
}

void MpvPlayer::pause()
{
    if (m_facts.session == Session::Opening || m_facts.session == Session::Loaded)
        setPause(true);
}

void MpvPlayer::stop()
{
    if (m_facts.session == Session::Idle || m_facts.session == Session::Failed)
        return;
    if (!m_pendingLoad.isEmpty()) {
        m_pendingLoad.clear();
        m_facts.session = Session::Stopped;
        m_position = 0;
        return;
    }
    m_facts.session = Session::Stopping;
    m_position = 0;
    m_seekPending.setRemainingTime(0);
    command({"stop"});
}

void MpvPlayer::setMute(bool mute)
{
    setFlag("mute", mute);
    m_muted = mute;
}

void MpvPlayer::setPause(bool paused)
{
    // Taken as asked at once: until libmpv confirms it, the window's status tick would
    // otherwise see the old state and turn the play button back.
    m_facts.pause = paused;
    setFlag("pause", paused);
}

void MpvPlayer::setFlag(const char *name, bool on)
{
    if (!m_mpv)
        return;  // nothing open yet; the core starts from the player's own values
    int flag = on;
    Mpv().set_property_async(m_mpv, 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::setFullScreen(bool fullScreen)
{
    if (!fullScreen) {
        leaveFullScreen();
        return;
    }
    if (m_video->isWindow())
        return;
    m_windowParent = m_video->parentWidget();
    m_windowGeometry = m_video->geometry();
    const QRect screen = m_video->screen()->geometry();
    m_video->setParent(nullptr, Qt::Window);
    // A window manager makes it full screen; with none, only its own place and size cover the screen.
    m_video->setGeometry(screen);
    m_video->showFullScreen();
    m_video->activateWindow();
    m_video->setFocus();
}

void MpvPlayer::setVideoCovered(bool covered)
{
    m_video->setCovered(covered);
}

void MpvPlayer::leaveFullScreen()
{
    if (!m_video->isWindow())
        return;
    m_video->setParent(m_windowParent, Qt::Widget);
    m_video->setGeometry(m_windowGeometry);
    m_video->show();
}

int MpvPlayer::volume() const
{
    return int(std::lround(m_volume));
}

void MpvPlayer::setVolume(int percent)
{
    m_volume = qBound(0, percent, 100);
    if (m_mpv)
        Mpv().set_property_async(m_mpv, 0, "volume", MPV_FORMAT_DOUBLE, &m_volume);
}

int MpvPlayer::duration() const
{
    return m_facts.session == Session::Loaded ? int(std::lround(m_duration)) : 0;
}

int MpvPlayer::position() const
{
    return m_facts.session == Session::Loaded ? int(m_position) : 0;
}

void MpvPlayer::setPosition(int seconds)
{
    if (m_facts.session != Session::Loaded)
        return;
    // Until libmpv gets there, the position is where the seek goes: a seek asked for right
    // after another starts from where that one goes, not from where libmpv still plays.
    m_seekTarget = m_position = qMax(0, seconds);
    m_seekPending.setRemainingTime(SeekReportWithinMs);
    const QByteArray at = QByteArray::number(qMax(0, seconds));
    command({"seek", at.constData(), "absolute"});
}

void MpvPlayer::setSpeed(double speed)
{
    m_speed = speed;
    if (m_mpv)
        Mpv().set_property_async(m_mpv, 0, "speed", MPV_FORMAT_DOUBLE, &m_speed);
}

bool MpvPlayer::saveScreenshot(const QString &path)
{
    if (playState() != Playing || !hasVideo())
        return false;
    const QByteArray file = QFile::encodeName(path);
    command({"screenshot-to-file", file.constData(), "video"});
    return true;
}

int MpvPlayer::playState() const
{
    PlaybackFacts now = m_facts;
    now.download = m_download ? m_download->phase() : m_feed ? m_feed->phase() : Download::None;
    return playStateFor(now);
}

QString MpvPlayer::failure() const
{
    if (m_feed && !m_feed->refusal().isEmpty())
        return m_feed->refusal();
    return m_facts.session == Session::Failed ? m_refusal : QString();
}

bool MpvPlayer::findsNoPeer() const
{
    return m_feed && m_feed->findsNoPeer();
}

int MpvPlayer::downloadRate() const
{
    return m_download ? m_download->rateKBps() : m_feed ? m_feed->rateKBps() : 0;
}

int MpvPlayer::downloadProgress() const
{
    if (m_download)
        return m_download->progressPermille();
    if (m_feed)
        return m_feed->progressPermille();
    return m_loaded.isEmpty() ? 0 : 1000;
}

int MpvPlayer::mediaRate() const
{
    const qint64 bytes = m_download ? m_download->totalBytes() : m_feed ? m_feed->totalBytes() : m_localSize;
    if (bytes <= 0 || m_duration <= 0)
        return 0;
    return int(bytes * 8 / m_duration / 1000);
}

void MpvPlayer::showVideoAdjust(int)
{
    if (!m_mpv)
        return;  // nothing has played yet: there is no picture to adjust
    if (!m_adjust)
        m_adjust = new VideoAdjustPanel(m_mpv, m_video->window());
    m_adjust->open();
}

void MpvPlayer::preloadUrl(const QString &url)
{
    if (QvodAddress::looksLikeQvod(url)) {
        const QvodAddress address = QvodAddress::parse(url);
        if (address.valid && m_terminal)
            m_terminal->addLater(address.text, true, this, [this](const TerminalStream &answer) {
                if (!answer.answered)
                    emit terminalNeeded();
            });
        return;
    }
    const MediaAddress address = MediaAddress::classify(url);
    if (address.kind != MediaAddress::Kind::Network || !m_cache->completeCopy(address.text).isEmpty())
        return;
    m_cache->download(address.text);
}

void MpvPlayer::command(std::initializer_list<const char *> args, quint64 tag)
{
    if (!m_mpv)
        return;  // nothing was ever opened
    std::vector<const char *> list(args);
    list.push_back(nullptr);
    Mpv().command_async(m_mpv, tag, list.data());
}
