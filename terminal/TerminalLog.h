#pragma once
#include <QString>

// The terminal's own log: its last messages, in "terminal.log" of its state folder, so that
// why it failed or what it did before it died is still there after a restart. It never grows
// past MaxBytes: the full file becomes "terminal.log.1" (replacing the one before) and a new
// one starts.
namespace TerminalLog {

constexpr qint64 MaxBytes = 256 * 1024;

// From now on every message of this program (Qt's logging) goes to the log in `stateDir`, and
// its warnings and failures to standard error as well; false when there is no file to write
// (no state folder, or it cannot be written): then only the warnings and failures are shown.
bool start(const QString &stateDir);

}
