// Zorbidud, as the user and the desktop start it. While a copy runs, this one hands its
// command line over and ends, having loaded neither the web engine nor the player;
// otherwise it becomes the client itself.
#include "app/LaterCopyRun.h"
#include "platform/local/LocalInstanceLink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The client program, installed beside this one.
std::string ClientProgram()
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return "zorbidud-client";
    std::string path(self, std::size_t(length));
    return path.substr(0, path.rfind('/') + 1) + "zorbidud-client";
}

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
        const std::string client = ClientProgram();
        execv(client.c_str(), argv);
        std::fprintf(stderr, "zorbidud: cannot start %s: %s\n", client.c_str(), std::strerror(errno));
        return 1;
    }
    LocalInstanceLink instance;
    instance.holdRunLock();
    return RunAsLaterCopy(argc, argv, instance);
}
