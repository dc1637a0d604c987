/*
 * Formats whole seconds for the time label and rounds fractional seconds.
 */
#include "playback/PlayTime.h"

#include <cmath>

QString FormatPlayTime(int seconds)
{
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    // 3725 seconds gives 1, 2 and 5, so "1:02:05"; 75 gives "01:15".
    const int secs = (seconds % 3600) % 60;
    const QString mmss = QStringLiteral("%1:%2").arg(minutes, 2, 10, QChar('0')).arg(secs, 2, 10, QChar('0'));
    return hours == 0 ? mmss : QString::number(hours) + u':' + mmss;
}

int RoundHalfEven(double seconds)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(seconds));
}

QString FormatPlayTimes(int position, int duration)
{
    return FormatPlayTime(position) + QStringLiteral(" / ") + FormatPlayTime(duration);
}
