/*
 * Defines the player's logging category, showing only warnings and above by default.
 */
#include "platform/mpv/PlayerEventLog.h"

Q_LOGGING_CATEGORY(PlayerEventLog, "zorbidud.player", QtWarningMsg)
