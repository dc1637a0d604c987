/*
 * Finds the program's data folder, taken from an environment variable or else the generic data
 * location, makes it absolute and clean, and creates it; AppFile joins a name onto it.
 */
#include "app/AppFolder.h"

#include <QDir>
#include <QStandardPaths>

QString AppFolder()
{
    QString folder = qEnvironmentVariable("ZORBIDUD_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zorbidud");
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    QDir().mkpath(folder);
    return folder;
}

QString AppFile(const QString &name)
{
    return AppFolder() + u'/' + name;
}
