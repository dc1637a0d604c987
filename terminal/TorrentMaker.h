#pragma once
#include <QString>

// Makes a v1-only single-file torrent of `mediaPath` into `torrentPath` (piece size 0: chosen
// by size) and answers the media's "qvod://" address; empty with `error` set on failure.
QString MakeTorrent(const QString &mediaPath, const QString &torrentPath, int pieceSize, QString *error);
