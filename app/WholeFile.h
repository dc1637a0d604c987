#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The whole content of a file, or nothing when it is missing or unreadable.
std::optional<QByteArray> ReadWholeFile(const QString &path);

// Who may read a file the client writes.
enum class FileReaders { Default, OwnerOnly };

// Replaces the file with the content through a temporary file and a rename,
// so a crash never leaves it half written. False when it could not be written.
bool WriteWholeFile(const QString &path, const QByteArray &content, FileReaders readers = FileReaders::Default);
