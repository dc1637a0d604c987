#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class BorderlessFrame;
class Dialogs;
class QMenu;
class QWidget;
class ShellLayout;
struct MainState;
struct MainWidgets;

// The picture buttons of the title band and side panel (minimize, maximize, close,
// skins, on top, menu, side-panel and user-box toggles, the tabs), their hover looks,
// the custom tooltip, and what each click does.
class TitleBar : public QObject
{
    Q_OBJECT
public:
    TitleBar(MainWidgets &w, MainState &state, ShellLayout &layout, BorderlessFrame &frame, Dialogs &dialogs,
             const QString &settingsPath, QObject *parent = nullptr);

    // The skin menu and the main menu popped by buttons 3 and 5.
    void setMenus(QMenu *skinMenu, QMenu *mainMenu);
    // The program's orderly quit, run by the close button when it quits.
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

    // The pointer moved over button i or left it.
    void npc_Hover(int i, bool inside, const QPoint &pos);
    // The click of button i (0..12).
    void npc_Click(int i);
    // Repaints every button in its normal look from the current skin.
    void PaintButtons();
    // The pointer moved over a plain widget of the window: the hover colours of jbi and qk.
    void surfaceHovered(QWidget *widget);
    // The pointer entered (inside) or left a button of the user box.
    void zhu_Hover(int i, bool inside);

    // The question of the first close: to the notification area, or quit.
    static QString CloseQuestion();

private:
    // Shows button i's hover or normal cell of the current skin.
    void setImage(int i, bool hover);
    void setNormalImage(int i);
    void showMaximizeState(bool maximized);
    void resetLabelColours();
    void popMenu(QMenu *menu, int i);

    MainWidgets &w;
    MainState &m_state;
    ShellLayout &m_layout;
    BorderlessFrame &m_frame;
    Dialogs &m_dialogs;
    QString m_settingsPath;
    QMenu *m_skinMenu = nullptr;
    QMenu *m_mainMenu = nullptr;
    std::function<void()> m_quit;
};
