#pragma once
#include <QWidget>

class PopupMenus;
class TransportBar;
struct MainWidgets;

// The settings window. It is loaded hidden with the main window and owns the client's
// popup menus.
class BA3 : public QWidget
{
    Q_OBJECT
public:
    explicit BA3(QWidget *mainWindow);

    PopupMenus &menus() { return *m_menus; }

    // Arms the automatic shutdown at the end of playback.
    void kaiqi_Click(MainWidgets &w, TransportBar &transport);
    // Disarms it.
    void quxiao_Click(MainWidgets &w, TransportBar &transport);

    static inline const QString ArmedTip = QStringLiteral("已开启自动关机");
    static inline const QString DisarmedTip = QStringLiteral("计划关机");

private:
    PopupMenus *m_menus;
};
