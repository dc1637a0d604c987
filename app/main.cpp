// Zorbidud: a desktop client for the video portal.
#include "app/AppFolder.h"
#include "app/BA1.h"
#include "app/CommandLineText.h"
#include "app/LaterCopy.h"
#include "app/QuitSignals.h"
#include "app/RealPlatform.h"
#include "app/Startup.h"
#include "app/ToolkitLanguage.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <malloc.h>
#include <cstdlib>

namespace {

// The command line as the program got it; argv holds what Qt left of the arguments, byte for byte.
QString CommandLine(int argc, char **argv)
{
    return CommandLineText(CommandLineArguments(argc, argv));
}

// A later copy: hands its command line to the running copy and ends at once. It takes no
// shared OpenGL context and starts neither the web engine nor the player.
[[noreturn]] void HandOverToRunningCopy(int argc, char **argv, LocalInstanceLink &instance)
{
    // The same application object as the running copy's, so Qt takes the same options out,
    // on a platform that opens no display: this copy shows nothing, and the web engine's
    // start-up hook then makes no OpenGL context.
    qputenv("QT_QPA_PLATFORM", "minimal");
    // That hook still tries, and says so; nothing else this copy does speaks through Qt's log.
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    QApplication app(argc, argv);
    XdgProtocolRegistrar protocol(LinkHandlerProgram());
    Platform platform;
    platform.instance = &instance;
    platform.protocol = &protocol;
    Startup startup(platform, AppFolder(), CommandLine(argc, argv));
    startup.run();
    std::_Exit(LaterCopyExitStatus(startup.handedOver()));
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
        HandOverToRunningCopy(argc, argv, instance);

    WebEngineViewFactory::prepareBeforeApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName("zorbidud");
    // Only the orderly quit ends the program, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    UseChineseToolkitTexts();

    RealPlatform real(instance);
    Startup startup(real.platform(), AppFolder(), CommandLine(argc, argv));
    if (!startup.run())
        return 0;
    // Asked to end from outside (logout, Ctrl-C, a script): quit as the quit menu entry does.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, startup.mainWindow(), &BA1::ttt_v);
    return app.exec();
}
