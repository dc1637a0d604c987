#include "core/files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QByteArray> ReadWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool WriteWholeFile(const QString &path, const QByteArray &content, FileReaders readers)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (readers == FileReaders::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // A short write, or one the disk refuses only when the buffer is flushed (a full disk),
    // must leave the old file in place: QSaveFile's commit() does not see a failed flush.
    const bool written = file.write(content) == content.size() && file.flush();
    if (!written)
        file.cancelWriting();
    return file.commit() && written;
}

void RemoveUnfinishedWrites(const QString &path)
{
    // A whole-file write goes through "<name>.XXXXXX" beside the file before the rename.
    const QFileInfo target(path);
    QDir folder = target.absoluteDir();
    const QStringList leftovers = folder.entryList({target.fileName() + QStringLiteral(".??????")},
                                                  QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : leftovers)
        folder.remove(name);
}
