#pragma once
#include "platform/IdleInhibitor.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

class QDBusPendingCallWatcher;

// Keeps the screen on through the desktop's screensaver service (org.freedesktop.ScreenSaver)
// and, where a desktop portal runs, its Inhibit call as well. Calls never wait on the
// desktop, except at the end of the client, which waits (1 s at most) until the desktop has
// the releases; without a session bus nothing happens.
class ScreenSaverInhibitor : public QObject, public IdleInhibitor
{
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void setInhibited(bool inhibited) override;

private:
    void inhibitScreenSaver();
    void inhibitThroughPortal();
    void releaseScreenSaver(uint cookie);
    void releasePortal(const QString &request);
    void send(const QDBusMessage &message);

    QDBusConnection m_bus;
    bool m_wanted = false;
    QPointer<QDBusPendingCallWatcher> m_screenSaverAsked;   // the Inhibit call on its way
    std::optional<uint> m_cookie;                           // the screensaver's inhibition held now
    QPointer<QDBusPendingCallWatcher> m_portalAsked;
    QString m_portalRequest;                                // the portal's inhibition held now
    QList<QDBusPendingCall> m_releases;                     // releases the desktop has not answered yet
};
