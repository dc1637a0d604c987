/*
 * Runs a copy started while another copy holds the run lock. It builds an application object that
 * opens no display and packs this copy's working folder and command line into one hand-off
 * message. It passes that message on and turns the outcome into the program's exit status.
 */
#include "app/LaterCopyRun.h"

#include "core/files/AppFolder.h"
#include "app/CommandLineText.h"
#include "app/CommandMedia.h"
#include "app/LaterCopy.h"
#include "platform/local/LocalInstanceLink.h"
#include "platform/xdg/XdgProtocolRegistrar.h"

#include <QCoreApplication>

int RunAsLaterCopy(int argc, char **argv, LocalInstanceLink &instance)
{
    QCoreApplication app(argc, argv);
    XdgProtocolRegistrar protocol(LinkHandlerProgram());
    const HandOffMessage message{WorkingFolder(), CommandLineText(CommandLineArguments(argc, argv))};
    const bool handedOver = HandOverAsLaterCopy(instance, protocol, AppFolder(), message.encode());
    return LaterCopyExitStatus(handedOver);
}
