/*
 * Maps DownloadOptions to and from the "Desktop" section of config.ini through ReadSetting and
 * WriteSetting, and turns the rate limits and seeding into terminal command-line flags.
 */
#include "core/settings/DownloadOptions.h"

#include "core/settings/Settings.h"

namespace {
const char MaxDownloadKey[] = "max_download";
const char MaxUploadKey[] = "max_upload";
const char SeedKey[] = "seed";
const char HardwareDecodingKey[] = "hwdec";
const char DownloadFolderKey[] = "download_dir";

QString twoState(bool on)
{
    return on ? QStringLiteral("2") : QStringLiteral("1");
}
}

DownloadOptions DownloadOptions::read(const QString &settingsPath)
{
    // Every key is read with the default "0", so an absent key means no rate limit, seeding on (0
    // != 1), hardware decoding off, and a folder of "0" that becomes the empty default.
    const auto value = [&settingsPath](const char *key) { return ReadSetting(settingsPath, Section, key, "0"); };
    DownloadOptions options;
    // A negative or non-numeric stored limit becomes 0, which means no limit.
    options.maxDownloadKBps = qMax(0, SettingNumber(value(MaxDownloadKey)));
    options.maxUploadKBps = qMax(0, SettingNumber(value(MaxUploadKey)));
    // Two-state keys as everywhere in config.ini: "1" off, "2" on; seeding is on unless set
    // off, hardware decoding off unless set on.
    options.seed = SettingNumber(value(SeedKey)) != 1;
    options.hardwareDecoding = SettingNumber(value(HardwareDecodingKey)) == 2;
    const QString folder = value(DownloadFolderKey);
    options.downloadFolder = folder == QLatin1String("0") ? QString() : folder;
    return options;
}

bool DownloadOptions::write(const QString &settingsPath) const
{
    // Every key is still written after an earlier write fails, because the call comes before "&&
    // ok". ok only records whether all of them succeeded.
    bool ok = WriteSetting(Section, MaxDownloadKey, QString::number(maxDownloadKBps), settingsPath);
    ok = WriteSetting(Section, MaxUploadKey, QString::number(maxUploadKBps), settingsPath) && ok;
    ok = WriteSetting(Section, SeedKey, twoState(seed), settingsPath) && ok;
    ok = WriteSetting(Section, HardwareDecodingKey, twoState(hardwareDecoding), settingsPath) && ok;
    return WriteSetting(Section, DownloadFolderKey, downloadFolder, settingsPath) && ok;
}

QStringList DownloadOptions::terminalArguments() const
{
    // Only the two limits go on the command line, plus --no-seed when seeding is off. A limit of 0
    // is passed as "0".
    QStringList arguments{QStringLiteral("--max-download"), QString::number(maxDownloadKBps),
                          QStringLiteral("--max-upload"), QString::number(maxUploadKBps)};
    if (!seed)
        arguments << QStringLiteral("--no-seed");
    return arguments;
}
