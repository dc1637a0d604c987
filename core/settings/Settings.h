#pragma once
#include <QString>

// config.ini: every option of the client, read and written by section/key.

// The value of section/key; `defaultValue` when the key (or the file) is absent,
// "" for an empty value, at most 254 characters.
QString ReadSetting(const QString &path, const QString &section, const QString &key, const QString &defaultValue);

// Stores section/key = value, creating the file, section and key as needed (readable by
// the user alone). False when it could not be stored; the file then stays as it was.
bool WriteSetting(const QString &section, const QString &key, const QString &value, const QString &path);

// A stored value read as a number; text that is not a number counts as 0.
int SettingNumber(const QString &text);

// A new anonymous installation id: date and time digits plus a number from 100 to 999.
QString NewInstallationId();

// Creates config.ini with its first-run values or repairs missing ones; returns S_q/ni_x.
QString PrepareSettingsFile(const QString &path);
