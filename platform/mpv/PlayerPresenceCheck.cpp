#include "platform/mpv/PlayerPresenceCheck.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

pid_t g_check = 0;

// The check's program, installed beside this one.
std::string CheckProgram()
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return std::string();
    const std::string path(self, std::size_t(length));
    return path.substr(0, path.rfind('/') + 1) + "zorbidud-player-check";
}

// The check opens libmpv and makes one core: a few tenths of a second at most. One that
// hangs is given up, and the player is then tried in this process.
constexpr int AnswerWaitSeconds = 10;

} // namespace

namespace PlayerPresenceCheck {

void start()
{
    const std::string program = CheckProgram();
    if (program.empty() || access(program.c_str(), X_OK) != 0)
        return;
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0)
        g_check = pid;
}

std::optional<bool> answer()
{
    if (g_check <= 0)
        return std::nullopt;
    const pid_t pid = g_check;
    g_check = 0;
    int status = 0;
    const timespec pause{0, 2 * 1000 * 1000};
    for (int waited = 0; waited < AnswerWaitSeconds * 500; ++waited) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1)
                       ? std::optional<bool>(WEXITSTATUS(status) == 0)
                       : std::nullopt;
        if (done < 0 && errno != EINTR)
            return std::nullopt;
        nanosleep(&pause, nullptr);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
}

} // namespace PlayerPresenceCheck
