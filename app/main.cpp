// Zorbidud: a desktop client for the video portal.
#include "app/AppFolder.h"
#include "app/CommandLineText.h"
#include "app/RealPlatform.h"
#include "app/Startup.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char **argv)
{
    WebEngineViewFactory::prepareBeforeApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName("zorbidud");
    QApplication::setApplicationDisplayName("Zorbidud");

    RealPlatform real;
    Startup startup(real.platform(), AppFolder(), CommandLineText(QCoreApplication::arguments()));
    if (!startup.run()) {
        // A later copy ends at once once the running one has its command line.
        if (startup.handedOver())
            std::_Exit(0);
        return 0;
    }
    return app.exec();
}
