/*
 * Gives each media address its own file name in a download folder and remembers the pairing in a
 * JSON list file kept in that folder. The constructor loads the list into two maps, name to
 * address and address to name, which are kept as exact inverses. claim returns the recorded name
 * or picks a free one, adding " (n)" before the extension, records it in both maps and saves the
 * list at once.
 */
#include "history/DownloadNames.h"

#include "app/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

// safeFileName never leaves a leading ".", so no claimed name can equal this list file's name.
const char DownloadNames::ListFile[] = ".zorbidud-sources.json";

// No folder separators, no control characters, not hidden, not empty, not overlong.
QString DownloadNames::safeFileName(QString name)
{
    // Characters are replaced one for one: "a/b\tc" becomes "a_b_c".
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c == u'/' || c == u'\\')
            c = u'_';
    // "" becomes "media", and ".mp4" becomes "media.mp4".
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(QStringLiteral("media"));
    return name.left(200);
}

DownloadNames::DownloadNames(const QString &folder, const QString &listFile)
    : m_folder(folder), m_listFile(listFile)
{
    QFile list(QDir(m_folder).filePath(m_listFile));
    if (!list.open(QIODevice::ReadOnly))
        return;
    // A damaged list only loses which address owns which file; the files stay.
    const QJsonObject names = QJsonDocument::fromJson(list.readAll()).object();
    for (auto it = names.begin(); it != names.end(); ++it) {
        const QString url = it.value().toString();
        // Keys not already in safe form are skipped, and so is a second name for the same address.
        // Keys iterate in sorted order, so the earlier key wins.
        if (it.key() != safeFileName(it.key()) || url.isEmpty() || m_nameOfUrl.contains(url))
            continue;
        m_urlOfName.insert(it.key(), url);
        m_nameOfUrl.insert(url, it.key());
    }
}

QString DownloadNames::baseNameFor(const QString &url)
{
    // A URL with no file name gives "", which safeFileName turns into "media".
    return safeFileName(QUrl(url).fileName(QUrl::FullyDecoded));
}

QString DownloadNames::recorded(const QString &url) const
{
    return m_nameOfUrl.value(url);
}

QString DownloadNames::claim(const QString &url)
{
    return claim(url, baseNameFor(url));
}

QString DownloadNames::claim(const QString &url, const QString &wantedName)
{
    const QString known = recorded(url);
    // A recorded address keeps its name even when wantedName differs.
    if (!known.isEmpty())
        return known;
    const QString base = safeFileName(wantedName);
    const QString extension = QFileInfo(base).suffix();
    const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
    // Example: "archive.tar.gz" has the stem "archive.tar", so the retries are "archive.tar
    // (2).gz", "archive.tar (3).gz", and so on.
    const QString stem = base.left(base.size() - suffix.size());
    QString name = base;
    for (int n = 2; !isFree(name); ++n)
        name = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
    m_urlOfName.insert(name, url);
    m_nameOfUrl.insert(url, name);
    // The list is saved on every new claim, so the file on disk matches the maps afterwards.
    save();
    return name;
}

bool DownloadNames::isFree(const QString &name) const
{
    // A file nobody listed (put there by hand, or by another program) is never overwritten.
    const QDir folder(m_folder);
    return !m_urlOfName.contains(name) && !QFileInfo::exists(folder.filePath(name))
        && !QFileInfo::exists(folder.filePath(name + QStringLiteral(".part")));
}

void DownloadNames::save() const
{
    QJsonObject names;
    for (auto it = m_urlOfName.begin(); it != m_urlOfName.end(); ++it)
        names.insert(it.key(), it.value());
    WriteWholeFile(QDir(m_folder).filePath(m_listFile), QJsonDocument(names).toJson(), FileReaders::OwnerOnly);
}
