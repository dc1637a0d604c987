/*
 * Builds every real backend in one object and hands them out as a Platform of pointers into that
 * object. The object must therefore outlive whatever uses that Platform.
 */
#include "app/RealPlatform.h"

#include "core/files/AppFolder.h"
#include "resources/skins/SkinArt.h"

#include <QIcon>

RealPlatform::RealPlatform(LocalInstanceLink &instance)
    : webViews(AppFile(QStringLiteral("web"))), protocol(LinkHandlerProgram()), tray(QIcon(SkinArt::picturePath(SkinArt::Picture::Icon256))),
      instance(instance)
{
    player.setTerminalLink(&terminal);
}

Platform RealPlatform::platform()
{
    return Platform{&webViews, &player, &dialogs, &fetcher, &desktop, &protocol, &processes, &tray, &power, &instance, &terminal,
                    &mediaControls, &idle};
}
