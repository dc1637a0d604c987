/*
 * Only a Wayland session where the user named no platform is changed: to X11 through XWayland when
 * an X display is set, and otherwise to not starting.
 */
#include "app/ClientPlatform.h"

#include <cstring>

namespace {

bool IsSet(const char *value)
{
    // Null and empty both count as unset.
    return value && *value;
}

// Whether the command line names a platform as Qt reads it: "-platform name" or "--platform name".
bool PlatformArgument(int argc, const char *const *argv)
{
    // The bound i + 1 < argc counts the flag only when a name follows it, so a trailing
    // "-platform" is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

} // namespace

const char NoXDisplayMessage[] =
    "zorbidud: this Wayland session has no X display (DISPLAY is not set) and the player shows "
    "video only through X11: turn XWayland on, or choose a platform with QT_QPA_PLATFORM\n";

ClientPlatform ChooseClientPlatform(const char *waylandDisplay, const char *xDisplay,
                                    const char *qtPlatform, int argc, const char *const *argv)
{
    if (!IsSet(waylandDisplay) || IsSet(qtPlatform) || PlatformArgument(argc, argv))
        return ClientPlatform::AsItIs;
    return IsSet(xDisplay) ? ClientPlatform::X11ThroughXWayland : ClientPlatform::NoXDisplay;
}
