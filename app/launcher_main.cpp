// Zorbidud, as the user and the desktop start it. While a copy runs, this one hands its
// command line over and ends, having loaded neither the web engine nor the player;
// otherwise it becomes the client itself.
#include "app/LaterCopyRun.h"
#include "platform/local/LocalInstanceLink.h"
#include "platform/local/ProgramBeside.h"
#include "platform/mpv/PlayerPresenceCheck.h"

#include <cerrno>
#include <cstdio>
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
