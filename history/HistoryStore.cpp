/*
 * Keeps the network and local viewing histories in one folder as CRLF-separated lines of
 * "|"-separated fields, and rewrites each file's HTML page after it changes. Every change reads
 * the whole file, rebuilds its lines in memory and writes the whole file back through
 * writeOwnerOnly, which also decides when notSaved is sent. addEntry and savePosition do nothing
 * when the file cannot be read, so EnsureHistoryFile has to create it first. RemoveEntry and Line
 * count lines from 1 over every split line, the numbering the page's links use.
 */
#include "history/HistoryStore.h"

#include "core/text/FileNameText.h"
#include "core/text/TextNumber.h"
#include "core/files/WholeFile.h"
#include "core/history/HistoryLines.h"
#include "history/HistoryPage.h"

#include <QFileInfo>

#include <limits>

namespace {

// addEntry looks at only the first 100 lines, so after an add a list holds at most 101 entries and
// older lines fall off the end.
constexpr int ExaminedLines = 100;
const QByteArray CrLf("\r\n");

// A field that holds a line end, a NUL or the field separator would add, split or shift
// history lines; such an item plays but is not recorded.
bool fitsInAField(const QByteArray &field)
{
    return !field.contains('\r') && !field.contains('\n') && !field.contains('\0') && !field.contains('|');
}

bool hasId(const QByteArray &line, qint64 id)
{
    bool ok = false;
    // A field 0 that TextToNumber cannot read matches no id.
    const qint64 value = TextToNumber(HistoryLines::field(line, 0), &ok);
    return ok && value == id;
}

} // namespace

HistoryStore::HistoryStore(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder)
{
}

QString HistoryStore::path(const QString &fileName) const
{
    return m_folder + u'/' + fileName;
}

bool HistoryStore::writeHistory(const QString &fileName, const QByteArray &content)
{
    return writeOwnerOnly(path(fileName), content);
}

bool HistoryStore::writeOwnerOnly(const QString &filePath, const QByteArray &content)
{
    // What the user watched is for the user's eyes only.
    const bool written = WriteWholeFile(filePath, content, FileReaders::OwnerOnly);
    // notSaved goes out on the first failure and on a failure after a success; for example, fail,
    // fail, succeed, fail sends it twice.
    if (!written && !m_failing)
        emit notSaved();
    m_failing = !written;
    return written;
}

QString HistoryStore::PageName(const QString &fileName)
{
    // Every name other than LocalFile, the network file included, maps to c.htm.
    return fileName == LocalFile ? QStringLiteral("f.htm") : QStringLiteral("c.htm");
}

void HistoryStore::addEntry(const QString &fileName, const QByteArray &newLine,
                            const std::function<bool(const QByteArray &)> &sameKey)
{
    const auto content = ReadWholeFile(path(fileName));
    if (!content)
        return;
    QList<QByteArray> kept;
    const QList<QByteArray> lines = HistoryLines::split(*content);
    for (int i = 0; i < lines.size() && i < ExaminedLines; ++i) {
        // Lines that are not entries are dropped, and so is any older line with the new line's
        // key, so an item appears only once.
        if (HistoryLines::isEntry(lines[i]) && !sameKey(lines[i]))
            kept.append(lines[i]);
    }
    QByteArray keptText = HistoryLines::joinWithLineEnds(kept);
    // The chop removes two bytes only when kept has lines (the multiplier is then 1); with none,
    // the file becomes the new line followed by two CRLFs.
    keptText.chop(CrLf.size() * !kept.isEmpty());
    // The page is rebuilt only after the history was written, so a failed write leaves both file
    // and page as they were.
    if (writeHistory(fileName, newLine + CrLf + keptText + CrLf))
        BuildHistoryPage(fileName);
}

void HistoryStore::AddNetworkEntry(qint64 id, const QString &title, const QString &episode, const QString &address,
                                   qint64 v, qint64 v1, qint64 position)
{
    const QByteArray texts[] = {title.toUtf8(), episode.toUtf8(), address.toUtf8()};
    for (const QByteArray &text : texts) {
        if (!fitsInAField(text))
            return;
    }
    // Seven fields: id, title, episode, address, v, v1, position; SaveNetworkPosition rewrites
    // only the last one.
    const QByteArray line = QByteArray::number(id) + '|' + texts[0] + '|' + texts[1] + '|' + texts[2] + '|'
        + QByteArray::number(v) + '|' + QByteArray::number(v1) + '|' + QByteArray::number(position);
    addEntry(NetworkFile, line, [id](const QByteArray &old) { return hasId(old, id); });
}

void HistoryStore::AddLocalEntry(const QString &name, const QString &filePath, qint64 position)
{
    // File names are kept byte for byte, so that a name that is not UTF-8 plays again.
    const QByteArray key = FileNameToBytes(filePath);
    const QByteArray nameBytes = FileNameToBytes(name);
    if (!fitsInAField(key) || !fitsInAField(nameBytes))
        return;
    // Three fields: name, path, position; the path in field 1 is the key.
    const QByteArray line = nameBytes + '|' + key + '|' + QByteArray::number(position);
    // Capturing key by reference works because addEntry calls the lambda only before it returns.
    addEntry(LocalFile, line, [&key](const QByteArray &old) { return HistoryLines::field(old, 1) == key; });
}

void HistoryStore::savePosition(const QString &fileName, const std::function<QByteArray(const QByteArray &)> &rewrite)
{
    const auto content = ReadWholeFile(path(fileName));
    if (!content)
        return;
    QList<QByteArray> kept;
    // Unlike addEntry, every line is examined; non-entries are dropped, and the page is not
    // rebuilt because positions do not appear on it.
    for (const QByteArray &line : HistoryLines::split(*content)) {
        if (HistoryLines::isEntry(line))
            kept.append(rewrite(line));
    }
    QByteArray text = HistoryLines::joinWithLineEnds(kept);
    text.chop(CrLf.size() * !kept.isEmpty());
    writeHistory(fileName, text + CrLf);
}

void HistoryStore::SaveNetworkPosition(qint64 id, qint64 position)
{
    savePosition(NetworkFile, [id, position](const QByteArray &line) {
        if (!hasId(line, id))
            return line;
        QByteArray out = QByteArray::number(id);
        // Fields 1 to 5 are copied and field 6 is replaced: "7|A|1|x|2|3|40" with position 95
        // becomes "7|A|1|x|2|3|95".
        for (int i = 1; i < 6; ++i)
            out += '|' + HistoryLines::field(line, i);
        return out + '|' + QByteArray::number(position);
    });
}

void HistoryStore::SaveLocalPosition(const QString &filePath, qint64 position)
{
    const QByteArray key = FileNameToBytes(filePath);
    savePosition(LocalFile, [&key, position](const QByteArray &line) {
        if (HistoryLines::field(line, 1) != key)
            return line;
        return HistoryLines::field(line, 0) + '|' + key + '|' + QByteArray::number(position);
    });
}

int HistoryStore::LocalPosition(const QString &filePath) const
{
    const auto content = ReadWholeFile(path(LocalFile));
    if (!content)
        return 0;
    const QByteArray key = FileNameToBytes(filePath);
    for (const QByteArray &line : HistoryLines::split(*content)) {
        if (!HistoryLines::isEntry(line) || HistoryLines::field(line, 1) != key)
            continue;
        bool ok = false;
        const qint64 seconds = HistoryLines::field(line, 2).trimmed().toLongLong(&ok);
        // The first entry with the path decides. A number that cannot be read gives 0, and the
        // value is clamped to int, so "-5" gives 0 and "3000000000" gives 2147483647.
        return ok ? int(qBound(qint64(0), seconds, qint64(std::numeric_limits<int>::max()))) : 0;
    }
    return 0;
}

QString HistoryStore::NewestLocalPath() const
{
    const auto content = ReadWholeFile(path(LocalFile));
    // A missing file reads as empty and gives "".
    for (const QByteArray &line : HistoryLines::split(content.value_or(QByteArray()))) {
        if (HistoryLines::isEntry(line))
            return FileNameFromBytes(HistoryLines::field(line, 1));
    }
    return QString();
}

void HistoryStore::RemoveEntry(const QString &fileName, int lineNumber)
{
    const auto content = ReadWholeFile(path(fileName));
    if (!content)
        return;
    QList<QByteArray> lines = HistoryLines::split(*content);
    // Numbers that fall outside the split lines change nothing; lines that are not entries stay in
    // the file here.
    if (lineNumber < 1 || lineNumber > lines.size())
        return;
    lines.removeAt(lineNumber - 1);
    QByteArray text = HistoryLines::joinWithLineEnds(lines);
    // At most two trailing CRLFs are chopped before one is added back, so removing lines does not
    // leave empty lines piling up at the end.
    for (int i = 0; i < 2 && text.endsWith(CrLf); ++i)
        text.chop(CrLf.size());
    if (writeHistory(fileName, text + CrLf))
        BuildHistoryPage(fileName);
}

void HistoryStore::ClearList(const QString &fileName)
{
    // A single CRLF is the same empty file that EnsureHistoryFile creates.
    if (writeHistory(fileName, CrLf))
        BuildHistoryPage(fileName);
}

void HistoryStore::EnsureHistoryFile(const QString &fileName)
{
    if (!QFileInfo::exists(path(fileName)))
        writeHistory(fileName, CrLf);
}

void HistoryStore::BuildHistoryPage(const QString &fileName)
{
    // A missing file reads as empty, which gives the page with the empty-list row.
    const QByteArray content = ReadWholeFile(path(fileName)).value_or(QByteArray());
    const QString pagePath = path(PageName(fileName));
    // Because the page goes through writeOwnerOnly, a failed page write counts toward notSaved
    // just as a failed history write does.
    writeOwnerOnly(pagePath, HistoryPageText(content, fileName == LocalFile));
    emit pageBuilt(fileName, pagePath);
}

std::optional<QByteArray> HistoryStore::Line(const QString &fileName, int lineNumber) const
{
    // A missing file reads as empty; the returned line may be one that is not an entry.
    const QList<QByteArray> lines = HistoryLines::split(ReadWholeFile(path(fileName)).value_or(QByteArray()));
    if (lineNumber < 1 || lineNumber > lines.size())
        return std::nullopt;
    return lines.at(lineNumber - 1);
}
