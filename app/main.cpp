// Zorbidud: a desktop client for the video portal.
#include "core/files/AppFolder.h"
#include "app/BA1.h"
#include "app/CommandLineText.h"
#include "app/LaterCopyRun.h"
#include "app/QuitSignals.h"
#include "app/RealPlatform.h"
#include "app/Startup.h"
#include "app/ToolkitLanguage.h"
#include "platform/mpv/PlayerPresenceCheck.h"

#include <QApplication>
#include <QLocale>

#include <malloc.h>
#include <cstdlib>

namespace {

// The command line as the program got it; argv holds what Qt left of the arguments, byte for byte.
QString CommandLine(int argc, char **argv)
{
    return CommandLineText(CommandLineArguments(argc, argv));
}

} // namespace

int main(int argc, char **argv)
{
    // Two malloc arenas for the whole program, before any thread starts. With glibc's
    // default (eight per core) every new decoder thread of each played media takes an
    // arena of its own, and what it frees stays there: memory grew by ~5 MiB a play.
    mallopt(M_ARENA_MAX, 2);

    // Which copy this is comes first, before anything heavy is built.
    LocalInstanceLink instance;
    if (!instance.holdRunLock())
        std::_Exit(RunAsLaterCopy(argc, argv, instance));

    // Whether the player works here is found out beside the start, in a process of its own.
    PlayerPresenceCheck::start();

    WebEngineViewFactory::prepareBeforeApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName("zorbidud");
    // Only the orderly quit ends the program, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    UseInterfaceLanguage(InterfaceLanguageFor(QLocale::system()));

    RealPlatform real(instance);
    Startup startup(real.platform(), AppFolder(), CommandLine(argc, argv));
    if (!startup.run())
        return 0;
    // Asked to end from outside (logout, Ctrl-C, a script): quit as the quit menu entry does.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, startup.mainWindow(), &BA1::ttt_v);
    return app.exec();
}
