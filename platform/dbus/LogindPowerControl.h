#pragma once
#include "platform/PowerControl.h"

#include <QDBusConnection>

// Powers the computer off through systemd-logind (after asking whether it may).
class LogindPowerControl : public PowerControl
{
public:
    explicit LogindPowerControl(const QDBusConnection &bus = QDBusConnection::systemBus()) : m_bus(bus) {}
    bool powerOff(QString *whyNot) override;

private:
    QDBusConnection m_bus;
};
