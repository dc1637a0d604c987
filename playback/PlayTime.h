#pragma once
#include <QString>

// A play time as the time label shows it: "mm:ss", or "h:mm:ss" from one hour on.
QString FormatPlayTime(int seconds);

// A fraction of seconds brought to a whole second, halves to the even number.
int RoundHalfEven(double seconds);

// The time label's text: position and length, "01:15 / 03:00".
QString FormatPlayTimes(int position, int duration);
