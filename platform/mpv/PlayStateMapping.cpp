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
    case Session::Failed:
        return PlayerControl::Stopped;
    case Session::Stopping:
        return f.idleActive ? PlayerControl::Stopped : PlayerControl::Stopping;
    case Session::Opening:
        if (f.download == Download::Failed)
            return PlayerControl::Stopped;
        return f.download == Download::Reconnecting ? PlayerControl::Reconnecting : PlayerControl::Connecting;
    case Session::Loaded:
        break;
    }

    if (f.eofReached)
        return f.download == Download::Failed ? PlayerControl::Stopped : PlayerControl::Ended;
    if (f.pause)
        return PlayerControl::Paused;
    if (f.pausedForCache) {
        if (f.download == Download::Reconnecting)
            return PlayerControl::Reconnecting;
        if (f.download == Download::Connecting)
            return PlayerControl::Connecting;
        return PlayerControl::Buffering;
    }
    if (f.seeking)
        return PlayerControl::PreparingRead;
    if (f.coreIdle)
        return PlayerControl::Waiting;
    return PlayerControl::Playing;
}
