#pragma once
#include <QByteArray>
#include <QList>

// A history file as lines, byte for byte (lines end in CR LF; a lone LF is accepted).
namespace HistoryLines {

// The file's lines without their line ends, counted from the top; empty lines count.
QList<QByteArray> split(const QByteArray &content);

// A line that holds at least one "|" is an entry; any other line is never shown.
bool isEntry(const QByteArray &line);

// Field i of an entry line, or "" when the line has fewer fields.
QByteArray field(const QByteArray &line, int index);

// The lines joined with CR LF after each.
QByteArray joinWithLineEnds(const QList<QByteArray> &lines);

} // namespace HistoryLines
