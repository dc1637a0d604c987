#pragma once
#include <QString>
#include <functional>

class ShellLayout;
class TitleBar;
struct MainWidgets;

// The four colour skins: loads a skin's twelve pictures and colours into the main window.
class Skins
{
public:
    Skins(MainWidgets &w, ShellLayout &layout, TitleBar &titleBar, const QString &settingsPath);

    // Repaints the other skinned windows that are open (run after every change of skin).
    void setRepaintOtherWindows(std::function<void()> repaint) { m_repaintOthers = std::move(repaint); }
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
    std::function<void()> m_repaintOthers;
};
