#include "platform/mpv/MpvCore.h"
#include "platform/mpv/MpvLibrary.h"

#include <cstring>

namespace {

// Options of every core: its own OpenGL video output on X11 (software scaling where
// OpenGL fails) in the window the player gives it, no user configuration, scripts (built-in
// ones too: each would run in a thread of its own), key
// bindings or pointer handling (the player's widget takes the input and keeps the pointer;
// keeping the screen on is the client's business), no following of references inside
// media files (playlists, edit lists), the file kept open at its end, a bounded read-ahead
// that pauses when data runs short, and the subtitle files named as a local media file
// loaded with it.
const char *const CoreOptions[][2] = {
    {"vo", "gpu,x11"},
    {"gpu-context", "x11egl"},
    {"hwdec", "no"},
    {"gpu-hwdec-interop", "no"},
    {"config", "no"},
    {"terminal", "no"},
    {"load-scripts", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"ytdl", "no"},
    {"osc", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"input-cursor", "no"},
    {"cursor-autohide", "no"},
    {"stop-screensaver", "no"},
    {"access-references", "no"},
    {"load-unsafe-playlists", "no"},
    {"idle", "yes"},
    {"keep-open", "yes"},
    {"cache", "yes"},
    {"cache-secs", "60"},
    {"demuxer-max-bytes", "64MiB"},
    {"demuxer-max-back-bytes", "16MiB"},
    {"sub-auto", "exact"},
};

} // namespace

mpv_handle *CreateMpvCore(const char *audioOutput)
{
    const MpvLibrary *library = MpvLibrary::open();
    if (!library)
        return nullptr;
    mpv_handle *mpv = library->create();
    if (!mpv)
        return nullptr;
    bool ok = true;
    for (const auto &option : CoreOptions)
        ok = ok && library->set_option_string(mpv, option[0], option[1]) >= 0;
    if (ok && audioOutput && *audioOutput && std::strcmp(audioOutput, "auto") != 0)
        ok = library->set_option_string(mpv, "ao", audioOutput) >= 0;
    if (!ok || library->initialize(mpv) < 0) {
        library->terminate_destroy(mpv);
        return nullptr;
    }
    return mpv;
}
