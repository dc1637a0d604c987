#pragma once
#include <QProcess>
#include <QString>

// A session bus of the benchmark's own (dbus-daemon), so that the client it starts is a
// desktop media player there without touching the user's desktop.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    // The bus's address; "" when the daemon did not start.
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
