#pragma once
#include <QLoggingCategory>

// The player's moments as they happen (core created, loading, playing, end), for anyone who
// wants to time them: silent unless switched on, e.g. QT_LOGGING_RULES="zorbidud.player.info=true".
Q_DECLARE_LOGGING_CATEGORY(PlayerEventLog)
