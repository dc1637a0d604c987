#pragma once
#include <QString>

class PlayerEngine;
struct MainWidgets;

// Builds the player area in `w.qvod`: the player itself (with the download folder and decoding
// that the downloads page set), the placeholder shown instead of the video, the status strip,
// the seek track and the transport bar.
void BuildPlayerAreaWidgets(MainWidgets &w, PlayerEngine &engine, const QString &settingsPath);
