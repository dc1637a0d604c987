#pragma once
#include <QByteArray>
#include <QString>

// File names as the system holds them: bytes, nearly always UTF-8. A byte that is not
// part of valid UTF-8 travels inside text as the lone surrogate U+DC80..U+DCFF, so that
// every name, whatever its bytes, comes back to exactly the same bytes.

// The text of a file name (or command line argument) given as bytes.
QString FileNameFromBytes(const QByteArray &bytes);

// The bytes of a file name given as text; FileNameToBytes(FileNameFromBytes(b)) == b.
QByteArray FileNameToBytes(const QString &text);

// True when the path names an existing regular file (or a link to one).
bool IsExistingFile(const QString &path);
