/*
 * Reads and writes config.ini by loading the whole file, querying or editing its text with
 * IniText, and writing it back owner-only when something changed. PrepareSettingsFile fills a
 * missing file with first-run values, then repairs the user id, the version, S_q/ts and each
 * repaired option whose value reads as 0, all in one write.
 */
#include "core/settings/Settings.h"

#include "core/text/TextNumber.h"
#include "core/files/WholeFile.h"
#include "core/settings/IniText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <utility>
#include <vector>

namespace {

constexpr int MaxReadLength = 254;

// The two-state and size options of S_q with their first-run values, in the order they are repaired.
const std::vector<std::pair<QString, QString>> &repairedOptions()
{
    static const std::vector<std::pair<QString, QString>> options = {
        {"quit", "2"}, {"qvodk", "2"}, {"s_size", "2"}, {"h_w", "13560"}, {"h_h", "8475"},
        {"s_h", "2"}, {"s_bo", "2"}, {"s_jd", "2"}, {"s_jj", "2"}, {"qvodqi", "2"}, {"s_pao", "2"},
    };
    return options;
}

QString readFrom(const QByteArray &content, const QString &section, const QString &key, const QString &defaultValue)
{
    const auto stored = IniText::value(content, section, key);
    if (!stored)
        return defaultValue;
    QString text = *stored;
    // Text from the first NUL onward is dropped, and what remains is cut to 254 characters.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text.left(MaxReadLength);
}

// The file's content for editing, or nothing when it exists but cannot be read
// (writing then would throw away what it holds).
std::optional<QByteArray> contentForWriting(const QString &path)
{
    // A missing file is edited as empty text, so the write creates it.
    if (!QFileInfo::exists(path))
        return QByteArray();
    return ReadWholeFile(path);
}

} // namespace

QString ReadSetting(const QString &path, const QString &section, const QString &key, const QString &defaultValue)
{
    const auto content = ReadWholeFile(path);
    if (!content)
        return defaultValue;
    return readFrom(*content, section, key, defaultValue);
}

bool WriteSetting(const QString &section, const QString &key, const QString &value, const QString &path)
{
    const auto content = contentForWriting(path);
    if (!content)
        return false;
    const QByteArray updated = IniText::withValue(*content, section, key, value);
    // The write is skipped when the edit left an existing file's text as it was.
    if (updated != *content || !QFileInfo::exists(path))
        return WriteWholeFile(path, updated, FileReaders::OwnerOnly);
    return true;
}

int SettingNumber(const QString &text)
{
    // Blank and non-numeric text read as 0.
    return int(TextToNumber(text));
}

QString NewInstallationId()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // Fields are not zero-padded, so a month of 3 or an hour of 9 adds a single digit and the id's
    // length varies.
    return QStringLiteral("%1%2%3%4%5%6%7")
        .arg(d.year()).arg(d.month()).arg(d.day())
        .arg(t.hour()).arg(t.minute()).arg(t.second())
        .arg(QRandomGenerator::global()->bounded(100, 1000));
}

QString PrepareSettingsFile(const QString &path)
{
    auto loaded = contentForWriting(path);
    // An existing file that cannot be read is worked on as empty text but never written back,
    // because loaded stays empty.
    QByteArray content = loaded.value_or(QByteArray());
    const QByteArray original = content;
    const bool existed = QFileInfo::exists(path);
    auto set = [&content](const QString &section, const QString &key, const QString &value) {
        content = IniText::withValue(content, section, key, value);
    };

    // A new file gets its first-run values, so the repairs below find nothing to change.
    if (!existed) {
        set("main", "Name", "Zorbidud");
        set("User", "Name", NewInstallationId());
        set("Skin", "Num", "0");
        set("Ver", "Name", "3.1");
        set("S_q", "ts", "3");
        for (const auto &[key, value] : repairedOptions())
            set("S_q", key, value);
    }

    auto read = [&content](const QString &section, const QString &key) {
        return readFrom(content, section, key, QStringLiteral("0"));
    };
    // Every value is read before any repair, so the checks below judge the stored state.
    const QString userName = read("User", "Name");
    const QString version = read("Ver", "Name");
    const int ts = SettingNumber(read("S_q", "ts"));
    std::vector<int> optionValues;
    for (const auto &option : repairedOptions())
        optionValues.push_back(SettingNumber(read("S_q", option.first)));
    const QString protocolRegistered = read("S_q", "ni_x");

    if (userName == "0" || userName.isEmpty())
        set("User", "Name", NewInstallationId());
    if (version != "3.1")
        set("Ver", "Name", "3.1");
    // Any ts other than 1 or 2, including 3 itself, is set to 3.
    if (ts != 1 && ts != 2)
        set("S_q", "ts", "3");
    for (size_t i = 0; i < repairedOptions().size(); ++i) {
        // An option reads as 0 when it is absent, non-numeric or stored as 0, and then gets its
        // first-run value. For example, a missing h_w becomes 13560.
        if (optionValues[i] == 0)
            set("S_q", repairedOptions()[i].first, repairedOptions()[i].second);
    }

    // The file is written when the text changed or the file is new, and only when it could be
    // read.
    if (loaded && (content != original || !existed))
        WriteWholeFile(path, content, FileReaders::OwnerOnly);
    // ni_x is returned as stored, or "0" when it is absent.
    return protocolRegistered;
}
