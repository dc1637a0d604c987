// What libmpv reports to the player: the properties it follows, the answers to its requests and
// the media's start and end, turned into the player's facts and signals.
#include "platform/mpv/MpvPlayer.h"

#include "platform/mpv/MpvLibrary.h"
#include "platform/mpv/PlayerEventLog.h"
#include "platform/mpv/QvodFeed.h"

#include <cmath>

#include <malloc.h>

using Session = PlaybackFacts::Session;

namespace {

// How near to a seek's place libmpv's time must be to count as the seek's arrival.
constexpr double SeekLandsWithinSeconds = 1.5;

// Every libmpv property the player follows, and where its value goes.
enum Observed : uint64_t {
    IdleActive = 1, CoreIdle, Pause, PausedForCache, EofReached, Seeking, Duration, TimePos, VideoTrack, CoverPicture,
    Volume, Mute, DroppedFrames, DecoderDroppedFrames
};

struct ObservedProperty {
    Observed id;
    const char *name;
    mpv_format format;
};

const ObservedProperty ObservedProperties[] = {
    {IdleActive, "idle-active", MPV_FORMAT_FLAG},
    {CoreIdle, "core-idle", MPV_FORMAT_FLAG},
    {Pause, "pause", MPV_FORMAT_FLAG},
    {PausedForCache, "paused-for-cache", MPV_FORMAT_FLAG},
    {EofReached, "eof-reached", MPV_FORMAT_FLAG},
    {Seeking, "seeking", MPV_FORMAT_FLAG},
    {Duration, "duration", MPV_FORMAT_DOUBLE},
    {TimePos, "time-pos", MPV_FORMAT_DOUBLE},
    {VideoTrack, "current-tracks/video/id", MPV_FORMAT_INT64},
    {CoverPicture, "current-tracks/video/albumart", MPV_FORMAT_FLAG},
    {Volume, "volume", MPV_FORMAT_DOUBLE},
    {Mute, "mute", MPV_FORMAT_FLAG},
};

// Frames the video output or the decoder dropped, followed only while the player's moments
// are logged (PlayerEventLog), for benchmarks.
const ObservedProperty FrameProperties[] = {
    {DroppedFrames, "frame-drop-count", MPV_FORMAT_INT64},
    {DecoderDroppedFrames, "decoder-frame-drop-count", MPV_FORMAT_INT64},
};

void wakeUp(void *player)
{
    QMetaObject::invokeMethod(static_cast<MpvPlayer *>(player), "drainEvents", Qt::QueuedConnection);
}

} // namespace

void MpvPlayer::observeProperties()
{
    for (const ObservedProperty &p : ObservedProperties)
        Mpv().observe_property(m_mpv, p.id, p.name, p.format);
    if (PlayerEventLog().isInfoEnabled())
        for (const ObservedProperty &p : FrameProperties)
            Mpv().observe_property(m_mpv, p.id, p.name, p.format);
    Mpv().set_wakeup_callback(m_mpv, wakeUp, this);
}

void MpvPlayer::drainEvents()
{
    for (;;) {
        const mpv_event *event = Mpv().wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE)
            return;
        handleEvent(*event);
    }
}

void MpvPlayer::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        if (event.reply_userdata != 0 && event.reply_userdata == m_loadRequest)
            takeLoadAnswer(event);
        break;
    case MPV_EVENT_START_FILE:
        m_starting = quint64(static_cast<mpv_event_start_file *>(event.data)->playlist_entry_id);
        break;
    case MPV_EVENT_FILE_LOADED:
        if (m_facts.session == Session::Opening && m_entry != 0 && m_starting == m_entry) {
            m_facts.session = Session::Loaded;
            // A length equal to the replaced media's is not reported again as a change.
            Mpv().get_property_async(m_mpv, ++m_lengthRequest, "duration", MPV_FORMAT_DOUBLE);
            m_tracks.restoreSubtitleFiles(m_url);
        }
        break;
    case MPV_EVENT_GET_PROPERTY_REPLY: {
        const auto *p = static_cast<mpv_event_property *>(event.data);
        if (event.reply_userdata == m_lengthRequest && event.error >= 0 && p->format == MPV_FORMAT_DOUBLE
            && m_facts.session == Session::Loaded)
            m_duration = *static_cast<double *>(p->data);
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        if (m_facts.session == Session::Loaded && !m_playingTold) {
            m_playingTold = true;
            qCInfo(PlayerEventLog, "playing %s", qUtf8Printable(m_url));
        }
        break;
    case MPV_EVENT_END_FILE: {
        // The media's demuxer and decoders are gone: what their threads freed goes back to the system.
        malloc_trim(0);
        const auto *end = static_cast<mpv_event_end_file *>(event.data);
        if (quint64(end->playlist_entry_id) != m_entry)
            break;
        if (end->reason == MPV_END_FILE_REASON_ERROR
            && (m_facts.session == Session::Opening || m_facts.session == Session::Loaded)) {
            m_facts.session = Session::Failed;
            // A stream broken by the terminal's death comes back with the terminal.
            if (m_feed)
                m_feed->stillFed();
        } else if (m_facts.session == Session::Stopping)
            m_facts.session = Session::Stopped;
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *p = static_cast<mpv_event_property *>(event.data);
        const bool flag = p->format == MPV_FORMAT_FLAG && *static_cast<int *>(p->data);
        const double number = p->format == MPV_FORMAT_DOUBLE ? *static_cast<double *>(p->data) : 0;
        switch (Observed(event.reply_userdata)) {
        case IdleActive: m_facts.idleActive = flag; break;
        case CoreIdle: m_facts.coreIdle = flag; break;
        case Pause: m_facts.pause = flag; break;
        case PausedForCache: m_facts.pausedForCache = flag; break;
        case EofReached: {
            bool ended = flag && !m_facts.eofReached && m_facts.session == Session::Loaded;
            // The end of a stream the dying terminal broke off is no end: it goes on where it broke.
            if (ended && m_feed && !m_feed->stillFed()) {
                ended = false;
                qWarning("player: the terminal broke the stream off; it goes on once the terminal is back");
            }
            m_facts.eofReached = flag;
            if (ended) {
                qCInfo(PlayerEventLog, "end %s", qUtf8Printable(m_url));
                emit mediaEnded();
            }
            break;
        }
        case Seeking: m_facts.seeking = flag; break;
        case Duration: m_duration = number; break;
        case VideoTrack: m_videoTrack = p->format == MPV_FORMAT_INT64; break;
        case CoverPicture: m_coverPicture = flag; break;
        case Volume:
            if (p->format == MPV_FORMAT_DOUBLE)
                m_volume = number;
            break;
        case Mute: m_muted = flag; break;
        case DroppedFrames:
        case DecoderDroppedFrames:
            if (p->format == MPV_FORMAT_INT64)
                qCInfo(PlayerEventLog, "%s %lld", p->name, static_cast<long long>(*static_cast<int64_t *>(p->data)));
            break;
        case TimePos:
            // Times from before a pending seek reached its place are not the position.
            if (!m_seekPending.hasExpired() && std::abs(number - m_seekTarget) > SeekLandsWithinSeconds)
                break;
            m_seekPending.setRemainingTime(0);
            m_position = number;
            if (p->format == MPV_FORMAT_DOUBLE && m_facts.session == Session::Loaded)
                m_lastTime = number;
            break;
        }
        if (m_facts.session == Session::Stopping && m_facts.idleActive)
            m_facts.session = Session::Stopped;
        break;
    }
    default:
        break;
    }
}

void MpvPlayer::takeLoadAnswer(const mpv_event &event)
{
    const mpv_node &result = static_cast<mpv_event_command *>(event.data)->result;
    if (event.error < 0 || result.format != MPV_FORMAT_NODE_MAP) {
        if (m_facts.session == Session::Opening)
            m_facts.session = Session::Failed;
        return;
    }
    for (int i = 0; i < result.u.list->num; ++i) {
        const mpv_node &value = result.u.list->values[i];
        if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0 && value.format == MPV_FORMAT_INT64)
            m_entry = quint64(value.u.int64);
    }
}
