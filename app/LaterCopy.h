#pragma once
#include <QString>

class InstanceLink;
class ProtocolRegistrar;

// The whole run of a later copy, while another copy runs: looks after the application
// folder without touching what the running copy may be writing, registers "zorb://" once,
// and hands the command line (a HandOffMessage) to the running copy. True when the running copy took it.
bool HandOverAsLaterCopy(InstanceLink &instance, ProtocolRegistrar &protocol, const QString &folder,
                         const QString &message);

// The exit status of a later copy; when the running copy did not take the command line, says so on stderr.
int LaterCopyExitStatus(bool handedOver);
