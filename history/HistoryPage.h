#pragma once
#include <QByteArray>
#include <QString>

// The history page (c.htm or f.htm) for the content of its history file:
// one row per entry with its "open://" and "delk://" links, newest first.
QByteArray HistoryPageText(const QByteArray &historyContent, bool localList);
