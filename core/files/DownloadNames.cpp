#include "core/files/DownloadNames.h"

#include "core/files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

const char DownloadNames::ListFile[] = ".zorbidud-sources.json";

namespace {

// The longest file name kept, in bytes: the system's 255, less the ".part" of a download
// still arriving.
constexpr int MaxNameBytes = 255 - 5;
// A longer "extension" is part of the name, not a type.
constexpr int MaxExtensionBytes = 16;

int utf8Bytes(const QString &text)
{
    return int(text.toUtf8().size());
}

// The longest start of `text` that takes at most `maxBytes` in UTF-8, never cut inside a character.
QString utf8Prefix(const QString &text, int maxBytes)
{
    int bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const int size = utf8Bytes(text.mid(end, length));
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += length;
    }
    return text.left(end);
}

// `stem` + `tail` within the name limit: the stem is cut, the tail (" (2)", ".mp4") kept.
QString fitName(const QString &stem, const QString &tail)
{
    return utf8Prefix(stem, MaxNameBytes - utf8Bytes(tail)) + tail;
}

// The name's extension with its dot, or empty when it has none worth keeping.
QString extensionOf(const QString &name)
{
    const QString extension = QFileInfo(name).suffix();
    if (extension.isEmpty() || utf8Bytes(extension) > MaxExtensionBytes)
        return QString();
    return u'.' + extension;
}

} // namespace

// No folder separators, no control characters, not hidden, not empty, not longer than
// the system takes (cut on a character, keeping the extension).
QString DownloadNames::safeFileName(QString name)
{
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c == u'/' || c == u'\\')
            c = u'_';
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(QStringLiteral("media"));
    const QString extension = extensionOf(name);
    return fitName(name.left(name.size() - extension.size()), extension);
}

DownloadNames::DownloadNames(const QString &folder, const QString &listFile)
    : m_folder(folder), m_listFile(listFile)
{
    QFile list(QDir(m_folder).filePath(m_listFile));
    if (!list.open(QIODevice::ReadOnly))
        return;
    // A damaged list only loses which address owns which file; the files stay.
    const QJsonObject names = QJsonDocument::fromJson(list.readAll()).object();
    for (auto it = names.begin(); it != names.end(); ++it) {
        const QString url = it.value().toString();
        if (it.key() != safeFileName(it.key()) || url.isEmpty() || m_nameOfUrl.contains(url))
            continue;
        m_urlOfName.insert(it.key(), url);
        m_nameOfUrl.insert(url, it.key());
    }
}

QString DownloadNames::baseNameFor(const QString &url)
{
    return safeFileName(QUrl(url).fileName(QUrl::FullyDecoded));
}

QString DownloadNames::recorded(const QString &url) const
{
    return m_nameOfUrl.value(url);
}

QString DownloadNames::claim(const QString &url)
{
    return claim(url, baseNameFor(url));
}

QString DownloadNames::claim(const QString &url, const QString &wantedName)
{
    const QString known = recorded(url);
    if (!known.isEmpty())
        return known;
    const QString base = safeFileName(wantedName);
    const QString extension = extensionOf(base);
    const QString stem = base.left(base.size() - extension.size());
    QString name = base;
    for (int n = 2; !isFree(name); ++n)
        name = fitName(stem, QStringLiteral(" (%1)").arg(n) + extension);
    m_urlOfName.insert(name, url);
    m_nameOfUrl.insert(url, name);
    save();
    return name;
}

bool DownloadNames::isFree(const QString &name) const
{
    // A file nobody listed (put there by hand, or by another program) is never overwritten.
    const QDir folder(m_folder);
    return !m_urlOfName.contains(name) && !QFileInfo::exists(folder.filePath(name))
        && !QFileInfo::exists(folder.filePath(name + QStringLiteral(".part")));
}

void DownloadNames::save() const
{
    QJsonObject names;
    for (auto it = m_urlOfName.begin(); it != m_urlOfName.end(); ++it)
        names.insert(it.key(), it.value());
    WriteWholeFile(QDir(m_folder).filePath(m_listFile), QJsonDocument(names).toJson(), FileReaders::OwnerOnly);
}
