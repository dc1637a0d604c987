#pragma once
#include <QString>
#include <functional>

class PlayerControl;
class QWidget;

// Remembers where the main window stood and how loud the player was, from one run to the
// next, in a section of config.ini of the client's own ("Desktop": x, y, volume).
class WindowMemory
{
public:
    static inline const char *Section = "Desktop";

    // `inUsualLayout` tells whether the window shows its usual layout (not compact, not
    // maximised): only then is its place worth keeping.
    WindowMemory(QWidget &window, PlayerControl &player, const QString &settingsPath,
                 std::function<bool()> inUsualLayout);

    // Puts the window back where it was last time, when that place still shows its title
    // band on a screen; otherwise the window stays where it is.
    void restorePosition();
    // Gives the player the volume it had when the client last quit.
    void restoreVolume();
    // Keeps the window's place (in its usual layout) and the player's volume for the next run.
    void save();

private:
    QWidget &m_window;
    PlayerControl &m_player;
    QString m_settingsPath;
    std::function<bool()> m_inUsualLayout;
};
