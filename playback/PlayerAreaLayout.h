#pragma once
#include <QString>

class SeekVolumeKeys;
struct MainState;
struct MainWidgets;

// Places the video, the placeholder, the status strip, the seek bar and the transport bar
// inside the player area for the window's size and mode.
class PlayerAreaLayout
{
public:
    PlayerAreaLayout(MainWidgets &w, MainState &state, SeekVolumeKeys &volume, const QString &settingsPath);

    // Lays out the player area.
    void layout();

private:
    MainWidgets &w;
    MainState &m_state;
    SeekVolumeKeys &m_volume;
    QString m_settingsPath;
};
