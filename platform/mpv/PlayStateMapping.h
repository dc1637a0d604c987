#pragma once

// What the player knows about the current media at one moment: its own session,
// the download that feeds it, and the libmpv properties it observes.
struct PlaybackFacts {
    enum class Session {
        Idle,      // no media address
        Opening,   // media handed to libmpv, not loaded yet
        Loaded,    // libmpv has opened the media
        Stopping,  // stop asked, libmpv not idle yet
        Stopped,   // stopped by the user
        Failed,    // refused address, or the media could not be opened or read
    };
    enum class Download {
        None,          // local file: nothing to download
        Connecting,    // no answer from the server yet
        Receiving,
        Reconnecting,  // the transfer broke off, or every peer was lost, and it is being resumed
        Complete,
        Failed,
        Metadata,      // peer-to-peer: the media's description is still being fetched
        Waiting,       // peer-to-peer: the piece under the play position is missing
        Lost,          // peer-to-peer: the terminal stopped answering; the media is being attached again
    };

    Session session = Session::Idle;
    Download download = Download::None;
    bool idleActive = true;      // libmpv "idle-active"
    bool coreIdle = true;        // libmpv "core-idle"
    bool pause = false;          // libmpv "pause" (the user's pause)
    bool pausedForCache = false; // libmpv "paused-for-cache"
    bool eofReached = false;     // libmpv "eof-reached"
    bool seeking = false;        // libmpv "seeking"
};

// The state code the status strip shows for these facts (PlayerControl::State).
int playStateFor(const PlaybackFacts &facts);
