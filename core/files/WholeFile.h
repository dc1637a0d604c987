#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The whole content of a file, or nothing when it is missing or unreadable.
std::optional<QByteArray> ReadWholeFile(const QString &path);

// Who may read a file the client writes.
enum class FileReaders { Default, OwnerOnly };

// Replaces the file with the content through a temporary file and a rename,
// so a crash or a full disk never leaves it half written: either the new content
// is there whole, or the old one untouched and the result is false.
bool WriteWholeFile(const QString &path, const QByteArray &content, FileReaders readers = FileReaders::Default);

// Removes the temporary copies a write cut short by a crash left beside the file, so they
// do not pile up in the user's folder. The file itself stays as it was.
void RemoveUnfinishedWrites(const QString &path);
