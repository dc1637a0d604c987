#pragma once
#include <QByteArray>
#include <QString>

// A peer-to-peer media address: "qvod://" + size + "|" + 40-hex v1 info-hash + "|" + file name + "|".
struct QvodAddress {
    // True when the text starts with "qvod://" (any case): such text is never played as anything else.
    static bool looksLikeQvod(const QString &text);
    // Parses; on failure valid=false and error holds a short user-readable reason.
    static QvodAddress parse(const QString &text);

    bool valid = false;
    qint64 size = 0;      // bytes, > 0
    QByteArray infoHash;  // 40 lowercase hex digits
    QString fileName;     // no "/", "\\", NUL, "..", control characters; not empty
    QString error;
    QString text;         // the address as given
};
