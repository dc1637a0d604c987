#include "app/LaterCopy.h"

#include "app/ClientFolder.h"
#include "history/HistoryStore.h"
#include "platform/InstanceLink.h"

#include <cstdio>

bool HandOverAsLaterCopy(InstanceLink &instance, ProtocolRegistrar &protocol, const QString &folder,
                         const QString &message)
{
    HistoryStore history(folder);
    ClientFolder files(folder, history);
    // What looks like a write cut short may be the running copy's write in progress: it stays.
    const QString protocolRegistered = files.prepare(false);
    files.buildMissingPages();
    files.registerProtocolOnce(protocolRegistered, protocol);
    return instance.sendToFirstCopy(message);
}

int LaterCopyExitStatus(bool handedOver)
{
    if (handedOver)
        return 0;
    std::fputs("zorbidud: another copy is running but did not take the command line; nothing was handed over\n",
               stderr);
    return 1;
}
