/*
 * Writes a one-element XML file naming the download folder. It goes through QSaveFile, so an
 * existing file is replaced only when the whole text commits.
 */
#include "platform/mpv/EngineSettingsFile.h"

#include <QDir>
#include <QSaveFile>

bool EngineSettingsFile::write(const QString &engineFolder, const QString &downloadFolder)
{
    if (!QDir().mkpath(engineFolder))
        return false;
    QString folder = QDir::cleanPath(downloadFolder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // Quotes are escaped so the path cannot end the attribute value early.
    folder.replace(u'"', QStringLiteral("&quot;"));

    QSaveFile file(QDir(engineFolder).filePath(QStringLiteral("QvodPlayer.xml")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                        "<QvodPlayer>\r\n"
                                        "<General Defaultsavepath=\"%1\"/>\r\n"
                                        "</QvodPlayer>\r\n").arg(folder);
    file.write(text.toUtf8());
    return file.commit();
}
