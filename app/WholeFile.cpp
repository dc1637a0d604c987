/*
 * Reads whole files and replaces them through a temporary file and a rename. It also removes the
 * temporary files that a replacement cut short leaves beside its target.
 */
#include "app/WholeFile.h"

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
    // A failure here abandons the write; QSaveFile discards its temporary file when destroyed
    // without commit.
    if (readers == FileReaders::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    file.write(content);
    // Write errors are not checked one by one: commit reports them and renames only when every
    // write succeeded.
    return file.commit();
}

void RemoveUnfinishedWrites(const QString &path)
{
    // A whole-file write goes through "<name>.XXXXXX" beside the file before the rename.
    const QFileInfo target(path);
    QDir folder = target.absoluteDir();
    // The pattern takes exactly six characters after the dot: config.ini.Ab12Cd matches,
    // config.ini.bak does not.
    const QStringList leftovers = folder.entryList({target.fileName() + QStringLiteral(".??????")},
                                                  QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : leftovers)
        folder.remove(name);
}
