#pragma once
#include <QByteArray>
#include <QString>

// Reads a decimal integer the way stored files are read: surrounding blanks
// are allowed, anything else makes the text "not a number" (ok = false, result 0).
qint64 TextToNumber(const QString &text, bool *ok = nullptr);
qint64 TextToNumber(const QByteArray &text, bool *ok = nullptr);
