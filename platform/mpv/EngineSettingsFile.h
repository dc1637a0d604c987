#pragma once
#include <QString>

// The engine's own small settings file "QvodPlayer.xml" in its folder, which names the
// download folder in the attribute Defaultsavepath (with a trailing "/").
namespace EngineSettingsFile {

// Writes the file into `engineFolder`; false when it cannot be written.
bool write(const QString &engineFolder, const QString &downloadFolder);

} // namespace EngineSettingsFile
