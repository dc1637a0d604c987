#include "platform/mpv/PlayStateMapping.h"

#include "platform/PlayerControl.h"

int playStateFor(const PlaybackFacts &f)
{
    using Session = PlaybackFacts::Session;
    using Download = PlaybackFacts::Download;

    switch (f.session) {
    case Session::Idle:
        return PlayerControl::Ready;
    case Session::Stopped:
        return PlayerControl::Stopped;
    case Session::Failed:
        // The stream of a lost terminal breaks off; the media comes back once it answers again.
        return f.download == Download::Lost ? PlayerControl::Reconnecting : PlayerControl::Stopped;
    case Session::Stopping:
        return f.idleActive ? PlayerControl::Stopped : PlayerControl::Stopping;
    case Session::Opening:
        switch (f.download) {
        case Download::Failed: return PlayerControl::Stopped;
        case Download::Reconnecting:
        case Download::Lost: return PlayerControl::Reconnecting;
        case Download::Metadata: return PlayerControl::TorrentDownloading;
        // Before the first frame a missing piece is part of connecting; while playing it is buffering.
        default: return PlayerControl::Connecting;
        }
    case Session::Loaded:
        break;
    }

    // At the end of a broken stream the pause is libmpv's own, not the user's.
    if (f.download == Download::Lost)
        return f.pause && !f.eofReached ? PlayerControl::Paused : PlayerControl::Reconnecting;
    if (f.eofReached)
        return f.download == Download::Failed ? PlayerControl::Stopped : PlayerControl::Ended;
    if (f.pause)
        return PlayerControl::Paused;
    if (f.pausedForCache) {
        if (f.download == Download::Reconnecting)
            return PlayerControl::Reconnecting;
        if (f.download == Download::Connecting)
            return PlayerControl::Connecting;
        if (f.download == Download::Metadata)
            return PlayerControl::TorrentDownloading;
        return PlayerControl::Buffering;
    }
    if (f.seeking)
        return PlayerControl::PreparingRead;
    if (f.coreIdle)
        return PlayerControl::Waiting;
    return PlayerControl::Playing;
}
