#pragma once
#include <QString>

class ShellLayout;
class TitleBar;
struct MainWidgets;

// The four colour skins: loads a skin's twelve pictures and colours into the main window.
class Skins
{
public:
    Skins(MainWidgets &w, ShellLayout &layout, TitleBar &titleBar, const QString &settingsPath);

    // Applies skin 0..3; a choice made at run time is remembered in Skin/Num.
    void p_p(int skin);
    // Whether a skin has been applied since the window loaded.
    bool applied() const { return m_applied; }

private:
    MainWidgets &w;
    ShellLayout &m_layout;
    TitleBar &m_titleBar;
    QString m_settingsPath;
    bool m_applied = false;
};
