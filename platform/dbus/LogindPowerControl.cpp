/*
 * Powers the machine off through logind's Manager on the given bus, after asking CanPowerOff and
 * refusing unless the answer is exactly "yes".
 */
#include "platform/dbus/LogindPowerControl.h"

#include <QDBusInterface>
#include <QDBusReply>

bool LogindPowerControl::powerOff(QString *whyNot)
{
    QDBusInterface login(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), m_bus);
    const QDBusReply<QString> allowed = login.call(QStringLiteral("CanPowerOff"));
    if (!allowed.isValid() || allowed.value() != QStringLiteral("yes")) {
        // The reason is logind's own answer (such as "challenge" or "no"), or the bus error when
        // the question failed.
        if (whyNot)
            *whyNot = allowed.isValid() ? allowed.value() : allowed.error().message();
        return false;
    }
    // The false argument asks logind not to start an interactive authorization.
    const QDBusReply<void> done = login.call(QStringLiteral("PowerOff"), false);
    if (!done.isValid() && whyNot)
        *whyNot = done.error().message();
    return done.isValid();
}
