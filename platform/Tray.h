#pragma once
#include <QObject>
#include <QString>

class QMenu;

// The client's icon in the notification area and its balloon notices.
class Tray : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Tray() override = default;

    // Puts the icon into the notification area; a right click opens `menu`.
    virtual void addTrayIcon(QMenu *menu, const QString &tooltip) = 0;
    // Takes the icon out of the notification area.
    virtual void removeTrayIcon() = 0;
    // Shows a balloon notice with the client's title.
    virtual void showBalloon(const QString &title, const QString &text) = 0;

signals:
    // The user clicked the icon with the left button.
    void clicked();
};
