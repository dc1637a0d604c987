#pragma once
#include <QString>

class PlayerControl;

// Saves the picture playing now as a PNG file in the user's pictures folder (XDG), named
// after the media's title and the time; the file's path, or "" when no picture shows or
// the folder cannot be made.
QString SaveScreenshot(PlayerControl &player, const QString &title);
