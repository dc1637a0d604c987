#pragma once
#include "platform/Tray.h"

#include <QSystemTrayIcon>

// The client's icon in the notification area, also one that starts after the client.
// Balloons go through the icon, or as a desktop notification while no notification area
// exists.
class SystemTray : public Tray
{
public:
    explicit SystemTray(const QIcon &icon);
    void addTrayIcon(QMenu *menu, const QString &tooltip) override;
    void removeTrayIcon() override;
    void showBalloon(const QString &title, const QString &text) override;
    QSystemTrayIcon &icon() { return m_icon; }

private:
    QSystemTrayIcon m_icon;
};
