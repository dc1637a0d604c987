/*
 * Edits INI text as a list of lines that each keep their own line end, so joinLines(splitLines(x))
 * gives x back byte for byte. value() and withValue() both find the first matching section header
 * and scan only up to the next header for the first uncommented "key=" line. withValue() replaces
 * only the text after '=', inserts a new key after the section's last non-blank line, or appends a
 * new section at the end.
 */
#include "core/settings/IniText.h"

#include <QList>

namespace {

struct Line {
    QByteArray text;       // without its line end
    QByteArray ending;     // "\r\n", "\n" or "" for a last line without one
};

QList<Line> splitLines(const QByteArray &content)
{
    QList<Line> lines;
    qsizetype start = 0;
    // Example: "a\r\nb" yields {"a","\r\n"} and {"b",""}. A trailing newline leaves no empty last
    // line behind.
    while (start < content.size()) {
        const qsizetype lf = content.indexOf('\n', start);
        if (lf < 0) {
            lines.append({content.mid(start), QByteArray()});
            break;
        }
        QByteArray text = content.mid(start, lf - start);
        QByteArray ending("\n");
        if (text.endsWith('\r')) {
            text.chop(1);
            ending = "\r\n";
        }
        lines.append({text, ending});
        start = lf + 1;
    }
    return lines;
}

QByteArray joinLines(const QList<Line> &lines)
{
    QByteArray out;
    for (const Line &line : lines)
        out += line.text + line.ending;
    return out;
}

bool sameName(const QByteArray &raw, const QString &name)
{
    return QString::fromUtf8(raw.trimmed()).compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QByteArray> sectionName(const QByteArray &text)
{
    const QByteArray trimmed = text.trimmed();
    if (!trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(']');
    // An unclosed "[name" still counts as a header, and its name is everything after the bracket.
    return close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1);
}

bool isKeyLine(const QByteArray &text, const QString &key)
{
    const qsizetype eq = text.indexOf('=');
    // eq > 0 rejects a line that starts with '='. A line starting with ';' is a comment even when
    // it names the key.
    return eq > 0 && !text.trimmed().startsWith(';') && sameName(text.left(eq), key);
}

// Index of the first "[section]" line, or -1.
qsizetype findSection(const QList<Line> &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i].text);
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

// One past the last line of the section that starts at `header`.
qsizetype sectionEnd(const QList<Line> &lines, qsizetype header)
{
    qsizetype i = header + 1;
    // A section ends at any header line, including a second one with the same name, so a repeated
    // "[S]" block is never searched.
    while (i < lines.size() && !sectionName(lines[i].text))
        ++i;
    return i;
}

// The line end the file already uses, CR LF for a new file.
QByteArray lineEndOf(const QList<Line> &lines)
{
    for (const Line &line : lines) {
        if (!line.ending.isEmpty())
            return line.ending;
    }
    return "\r\n";
}

QByteArray oneLine(const QString &text)
{
    QString clean = text;
    // Line breaks in a key, value or section name become spaces, so each written entry stays on
    // one line.
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    return clean.toUtf8();
}

} // namespace

std::optional<QString> IniText::value(const QByteArray &content, const QString &section, const QString &key)
{
    const QList<Line> lines = splitLines(content);
    const qsizetype header = findSection(lines, section);
    if (header < 0)
        return std::nullopt;
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (isKeyLine(lines[i].text, key)) {
            const QByteArray &text = lines[i].text;
            return QString::fromUtf8(text.mid(text.indexOf('=') + 1).trimmed());
        }
    }
    return std::nullopt;
}

QByteArray IniText::withValue(const QByteArray &content, const QString &section, const QString &key,
                              const QString &value)
{
    QList<Line> lines = splitLines(content);
    const QByteArray eol = lineEndOf(lines);
    const QByteArray newEntry = oneLine(key) + '=' + oneLine(value);
    const qsizetype header = findSection(lines, section);
    if (header < 0) {
        // A last line that has no line end gets one, so the new header does not join onto it.
        if (!lines.isEmpty() && lines.last().ending.isEmpty())
            lines.last().ending = eol;
        lines.append({'[' + oneLine(section) + ']', eol});
        lines.append({newEntry, eol});
        return joinLines(lines);
    }
    const qsizetype end = sectionEnd(lines, header);
    // lastFilled starts at the header, so a section holding only blank lines gets the key right
    // below its header. Trailing blank lines stay after the new key.
    qsizetype lastFilled = header;
    for (qsizetype i = header + 1; i < end; ++i) {
        Line &line = lines[i];
        if (isKeyLine(line.text, key)) {
            // The key's own spelling and spacing before '=' are kept, and only the value after it
            // is replaced.
            line.text = line.text.left(line.text.indexOf('=')) + '=' + oneLine(value);
            return joinLines(lines);
        }
        if (!line.text.trimmed().isEmpty())
            lastFilled = i;
    }
    if (lines[lastFilled].ending.isEmpty())
        lines[lastFilled].ending = eol;
    lines.insert(lastFilled + 1, {newEntry, eol});
    return joinLines(lines);
}
