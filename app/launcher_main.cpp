// Zorbidud, as the user and the desktop start it. While a copy runs, this one hands its
// command line over and ends, having loaded neither the web engine nor the player;
// otherwise it becomes the client itself.
#include "app/ClientPlatform.h"
#include "app/LaterCopyRun.h"
#include "platform/local/LocalInstanceLink.h"
#include "platform/local/ProgramBeside.h"
#include "platform/mpv/PlayerPresenceCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Whether a copy runs, known before anything is built. The lock taken to find out is let go:
// the client takes it again (and, should a copy have come first meanwhile, hands over itself).
bool AnotherCopyRuns()
{
    LocalInstanceLink probe;
    return !probe.holdRunLock();
}

} // namespace

int main(int argc, char **argv)
{
    if (!AnotherCopyRuns()) {
        switch (ChooseClientPlatform(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"),
                                     std::getenv("QT_QPA_PLATFORM"), argc, argv)) {
        case ClientPlatform::X11ThroughXWayland:
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            break;
        case ClientPlatform::NoXDisplay:
            std::fputs(NoXDisplayMessage, stderr);
            return 1;
        case ClientPlatform::AsItIs:
            break;
        }
        // The client's libraries take a while to load: the player check runs meanwhile.
        PlayerPresenceCheck::startBeforeExec();
        const std::string client = ProgramBeside("zorbidud-client");
        execv(client.c_str(), argv);
        std::fprintf(stderr, "zorbidud: cannot start %s: %s\n", client.c_str(), std::strerror(errno));
        return 1;
    }
    LocalInstanceLink instance;
    instance.holdRunLock();
    return RunAsLaterCopy(argc, argv, instance);
}
