#pragma once
#include <QString>

// True when a Host header names this machine's loopback interface
// (127.0.0.1, localhost or [::1]) with no port or with the portal's own port, written as
// its plain decimal number;
// other names are refused so that no remote page can reach the portal by rebinding a name.
bool IsLoopbackHost(const QString &host, quint16 port);
