#include "playback/Screenshot.h"

#include "platform/PlayerControl.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString SaveScreenshot(PlayerControl &player, const QString &title)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    QString name = QFileInfo(title).completeBaseName();
    name.replace(u'/', u'_');
    if (name.isEmpty())
        name = QStringLiteral("Zorbidud");
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss.zzz"));
    const QString path = QDir(folder).filePath(name + u' ' + stamp + QStringLiteral(".png"));
    return player.saveScreenshot(path) ? path : QString();
}
