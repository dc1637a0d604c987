/*
 * Resolves the application folder on every call, creating it and narrowing its permissions each
 * time, and builds file paths and the link-handler program from it.
 */
#include "core/files/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString AppFolder()
{
    QString folder = qEnvironmentVariable("ZORBIDUD_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zorbidud");
    // A relative value is taken against the working directory and cleaned, so "a/./b" and "a/b"
    // give one path.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    QDir().mkpath(folder);
    // What the user watched and set is for the user alone, whatever the folder held before.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString AppFile(const QString &name)
{
    return AppFolder() + u'/' + name;
}

QString LinkHandlerProgram()
{
    const QString launcher = QCoreApplication::applicationDirPath() + QStringLiteral("/zorbidud");
    return QFileInfo(launcher).isExecutable() ? launcher : QCoreApplication::applicationFilePath();
}
