#include "platform/mpv/PlayerPresenceCheck.h"
#include "platform/local/ProgramBeside.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

pid_t g_check = 0;

// The check opens libmpv and makes one core: a few tenths of a second at most. One that
// hangs is given up, and the player is then tried in this process.
constexpr int AnswerWaitSeconds = 10;

// Names the check a program started for the one it became through exec.
const char *const StartedCheckVariable = "ZORBIDUD_PLAYER_CHECK_PID";

// Starts the check's program; 0 when it is missing or cannot start.
pid_t Spawn()
{
    const std::string program = ProgramBeside("zorbidud-player-check");
    if (access(program.c_str(), X_OK) != 0)
        return 0;
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    pid_t pid = 0;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0 ? pid : 0;
}

} // namespace

namespace PlayerPresenceCheck {

void start()
{
    // The process id survives exec, and with it the check that was started before.
    if (const char *started = std::getenv(StartedCheckVariable)) {
        g_check = pid_t(std::atol(started));
        unsetenv(StartedCheckVariable);
        if (g_check > 0)
            return;
    }
    g_check = Spawn();
}

void startBeforeExec()
{
    if (const pid_t pid = Spawn(); pid > 0)
        setenv(StartedCheckVariable, std::to_string(pid).c_str(), 1);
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
