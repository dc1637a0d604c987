#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The text of an INI file, read and edited without disturbing anything else in it.
// Section and key names match without regard to case; the first match wins.
namespace IniText {

// The value stored under section/key, or nothing when the key is absent.
std::optional<QString> value(const QByteArray &content, const QString &section, const QString &key);

// The same text with section/key set to value; every other line stays byte for byte.
QByteArray withValue(const QByteArray &content, const QString &section, const QString &key, const QString &value);

} // namespace IniText
