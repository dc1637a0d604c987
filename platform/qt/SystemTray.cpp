/*
 * Shows the tray icon and reports only a plain single click as clicked(); other activations are
 * not passed on. Balloons go through the icon while it is visible and a tray exists. Otherwise
 * they go over the session D-Bus to the freedesktop Notifications service.
 */
#include "platform/qt/SystemTray.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

SystemTray::SystemTray(const QIcon &icon) : m_icon(icon)
{
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit clicked();
    });
}

void SystemTray::addTrayIcon(QMenu *menu, const QString &tooltip)
{
    m_icon.setContextMenu(menu);
    m_icon.setToolTip(tooltip);
    // Shown also when no notification area runs yet: the icon moves in once one starts.
    m_icon.show();
}

void SystemTray::removeTrayIcon()
{
    m_icon.hide();
}

void SystemTray::showBalloon(const QString &title, const QString &text)
{
    if (m_icon.isVisible() && QSystemTrayIcon::isSystemTrayAvailable()) {
        m_icon.showMessage(title, text, QSystemTrayIcon::Information, 5000);
        return;
    }
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Notify's arguments in order: application name, replaces-id 0 (a new notification), icon,
    // summary, body, actions, hints, and a 5000 ms expiry.
    notify << QStringLiteral("Zorbidud") << uint(0) << QString() << title << text << QStringList() << QVariantMap()
           << 5000;
    // The call is sent without waiting for a reply, so a missing notification service never blocks
    // here.
    QDBusConnection::sessionBus().asyncCall(notify);
}
