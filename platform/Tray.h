#pragma once
#include <QString>

// The client's icon in the notification area and its balloon notices.
class Tray
{
public:
    virtual ~Tray() = default;
    // Shows a balloon notice with the client's title.
    virtual void showBalloon(const QString &title, const QString &text) = 0;
};
