/*
 * Splits and joins history content as raw byte lines; joinWithLineEnds ends every line with CR LF,
 * so split gives those lines back.
 */
#include "core/history/HistoryLines.h"

QList<QByteArray> HistoryLines::split(const QByteArray &content)
{
    QList<QByteArray> lines = content.split('\n');
    // Split leaves one empty piece after a final line end and for empty content: "a\r\nb\r\n"
    // gives "a" and "b", and "" gives no lines.
    if (content.isEmpty() || content.endsWith('\n'))
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

bool HistoryLines::isEntry(const QByteArray &line)
{
    return line.contains('|');
}

QByteArray HistoryLines::field(const QByteArray &line, int index)
{
    const QList<QByteArray> fields = line.split('|');
    return index < fields.size() ? fields.at(index) : QByteArray();
}

QByteArray HistoryLines::joinWithLineEnds(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + "\r\n";
    return out;
}
