#pragma once
#include <QString>
#include <QStringList>

// The download controls the user sets on the settings window's downloads page, kept in
// config.ini beside the window's own options (section "Desktop"): the rate limits, the
// seeding of complete media and hardware decoding. The download folder itself is the player
// engine's (its "QvodPlayer.xml"); config.ini keeps the one the user chose, so that the
// engine is given it again at the next start.
struct DownloadOptions {
    static inline const char *Section = "Desktop";

    int maxDownloadKBps = 0;    // 0: no limit
    int maxUploadKBps = 0;      // 0: no limit
    bool seed = true;           // complete media are offered to other viewers
    bool hardwareDecoding = false;
    QString downloadFolder;     // "" : the engine's own default

    // The options as config.ini at `settingsPath` holds them (absent keys: the defaults above).
    static DownloadOptions read(const QString &settingsPath);
    // Stores them; false when config.ini could not be written.
    bool write(const QString &settingsPath) const;
    // What a terminal started now is told of them on its command line.
    QStringList terminalArguments() const;
};
