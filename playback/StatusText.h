#pragma once
#include <QString>
#include <optional>

// The status strip's text for a player state; nothing for a state that leaves it unchanged.
// `rate` is the download rate of this tick (KB/s), `mediaRate` the media's bit rate (kbps).
std::optional<QString> StatusText(int playState, bool mediaLoaded, int rate, int mediaRate);

// The playback speed as the status strip shows it, e.g. "播放速度：1.25倍".
QString SpeedText(double speed);

// What the status strip says while a "qvod://" media finds no peer; the search goes on.
QString NoPeerText();
