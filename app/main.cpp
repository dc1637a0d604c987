// Zorbidud: a desktop client for the video portal.
#include "app/AppFolder.h"
#include "app/BA1.h"
#include "app/CommandLineText.h"
#include "app/QuitSignals.h"
#include "app/RealPlatform.h"
#include "app/Startup.h"
#include "app/ToolkitLanguage.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    WebEngineViewFactory::prepareBeforeApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName("zorbidud");
    // Only the orderly quit ends the program, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    UseChineseToolkitTexts();

    RealPlatform real;
    // argv holds what Qt left of the arguments, byte for byte.
    Startup startup(real.platform(), AppFolder(), CommandLineText(CommandLineArguments(argc, argv)));
    if (!startup.run()) {
        // A later copy ends at once once the running one has its command line.
        if (startup.handedOver())
            std::_Exit(0);
        if (startup.isLaterCopy()) {
            std::fputs("zorbidud: another copy is running but did not take the command line; nothing was handed over\n",
                       stderr);
            std::_Exit(1);
        }
        return 0;
    }
    // Asked to end from outside (logout, Ctrl-C, a script): quit as the quit menu entry does.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, startup.mainWindow(), &BA1::ttt_v);
    return app.exec();
}
