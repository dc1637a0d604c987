#pragma once
#include <QByteArray>

// Which bytes of a file a Range header asks for.
struct ByteRange
{
    enum Kind { Whole, Partial, Unsatisfiable } kind = Whole;
    qint64 first = 0;
    qint64 last = -1;               // inclusive

    qint64 length() const { return last - first + 1; }
};

// Resolves a Range header against a file size: one "bytes=" range is served,
// anything the server does not understand (other units, several ranges, bad syntax)
// falls back to the whole file, as HTTP allows.
ByteRange ResolveByteRange(const QByteArray &header, qint64 size);
