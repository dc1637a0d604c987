/*
 * Finds, by name, the files the player engine downloaded so that a history entry's leftovers can
 * be deleted. The download folder comes from the "Defaultsavepath" attribute of the engine's XML
 * settings file. DownloadBaseName turns a media address into a file base name, and DownloadPrefix
 * shortens it to the part an episode's series shares. MatchingFiles then lists the folder's files
 * that start with that prefix. DeleteFolderFiles removes only ordinary files that sit directly
 * inside the folder.
 */
#include "history/DownloadFiles.h"

#include "core/files/AppFolder.h"
#include "core/text/EscapeText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

DownloadPlaces DownloadPlaces::standard()
{
    // Each place ends in "/", so downloadFolder can append "QvodPlayer.xml" directly.
    const QString home = QDir::homePath();
    return {AppFolder() + QStringLiteral("/player/"), home + QStringLiteral("/Media/"),
            home + QStringLiteral("/Videos/Media/")};
}

QString DownloadPlaces::downloadFolder() const
{
    const QString named = FindDownloadFolder(defaultEngineFolder + QStringLiteral("QvodPlayer.xml"));
    // An empty result (file missing, no attribute, bad quoting) falls back to the first media
    // folder.
    return named.isEmpty() ? firstMediaFolder : named;
}

// Only the first line holding the attribute counts; if its value is badly quoted, "" is returned
// without looking further. Example: `<c Defaultsavepath="/d/Media/" x>` gives "/d/Media/".
QString FindDownloadFolder(const QString &xmlPath)
{
    static const QString Attribute = QStringLiteral("Defaultsavepath=");
    QFile file(xmlPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        const qsizetype at = line.indexOf(Attribute);
        if (at < 0)
            continue;
        const qsizetype open = at + Attribute.size();
        // mid gives "" when the attribute ends the line, so a cut-off line is refused here too.
        if (line.mid(open, 1) != QStringLiteral("\""))
            return QString();
        // The search starts past the opening quote, so that quote is not taken as the closing one.
        const qsizetype close = line.indexOf(u'"', open + 1);
        if (close < 0)
            return QString();
        // The engine writes a quote inside the value as &quot;.
        return line.mid(open + 1, close - open - 1).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    }
    return QString();
}

QStringList ListFolderFiles(const QString &folder, const QString &pattern)
{
    // A relative folder is refused, so nothing is resolved against the process's working
    // directory.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return {};
    // QDir::Hidden is not in the filter, so names starting with "." are left out as well.
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QStringList MatchingFiles(const QString &folder, const QString &prefix)
{
    QStringList names = ListFolderFiles(folder, QStringLiteral("*"));
    // Filtering with startsWith instead of a "prefix*" pattern compares wildcard characters such
    // as "*" or "?" in the prefix literally.
    names.removeIf([&prefix](const QString &name) { return !name.startsWith(prefix, Qt::CaseSensitive); });
    return names;
}

bool DeleteFolderFiles(const QString &folder, const QStringList &names)
{
    const QDir dir(folder);
    const QString inside = dir.canonicalPath();
    bool allGone = true;
    for (const QString &name : names) {
        // A skipped name does not make the result false.
        if (name.isEmpty() || name.contains(u'/') || name == QStringLiteral(".") || name == QStringLiteral(".."))
            continue;
        const QString path = dir.filePath(name);
        const QFileInfo file(path);
        // Removing unlinks the name itself: a link swapped in later is never followed.
        if (file.isFile() && !file.isSymLink() && file.canonicalPath() == inside)
            QFile::remove(path);
        // A fresh QFileInfo avoids cached data. isSymLink is checked as well because exists()
        // follows a link and is false for a dangling one. A name that was never there counts as
        // gone.
        const QFileInfo after(path);
        if (after.exists() || after.isSymLink())
            allGone = false;
    }
    return allGone;
}

QString DownloadPrefix(const QString &baseName)
{
    // Example: "abcdefg" (7) gives 3.5, which rounds to 4, so "abcd". "abcde" (5) gives 2.5, which
    // rounds to 2, below 3, so the whole name. In effect, names shorter than 6 are kept whole.
    int half = int(baseName.size() / 2);
    if (baseName.size() % 2 == 1 && half % 2 == 1)
        ++half;  // x.5 rounds to the even neighbour
    return half < 3 ? baseName : baseName.left(half);
}

QString FileNameOfPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.mid(slash + 1);
}

QString NameWithoutExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Example: "a.b.mp4" gives "a.b". ".mp4" and "mp4" both give "", and then DownloadBaseName
    // yields no name.
    return dot < 0 ? QString() : fileName.left(dot);
}

QString DownloadBaseName(const QString &mediaAddress)
{
    if (mediaAddress.contains(u'|'))
        return NameWithoutExtension(UnescapeText(mediaAddress.section(u'|', 2, 2)));
    // Our own extension: the portal's episodes are http media that the engine caches
    // in the download folder under the file name of their path.
    const QUrl url(mediaAddress);
    // Any other scheme, local paths included, gives "".
    if (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https"))
        return QString();
    return NameWithoutExtension(url.fileName(QUrl::FullyDecoded));
}
