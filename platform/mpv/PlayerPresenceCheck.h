#pragma once
#include <optional>

// Finds out whether the player works on this computer in a small program of its own
// ("zorbidud-player-check", beside the running program), so that libmpv and its many
// libraries are opened there, beside the client's start, and not in the client before
// anything is needed from them.
namespace PlayerPresenceCheck {

// Starts the check, or takes over the one the program this process was before began
// (startBeforeExec); call it before any thread starts.
void start();
// Starts the check for the program this process is about to become through exec.
void startBeforeExec();
// Waits for the check started by start(): true when the player works, false when it does
// not; nothing when no check was started or its program could not tell.
std::optional<bool> answer();

} // namespace PlayerPresenceCheck
