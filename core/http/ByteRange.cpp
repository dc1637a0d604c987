/*
 * Reads one Range header against a size. It falls back to the whole file on any text it cannot
 * read and marks start points past the end as unsatisfiable.
 */
#include "core/http/ByteRange.h"

namespace {

// Reads a run of decimal digits; false for anything else, including an overflow.
bool readNumber(const QByteArray &text, qint64 &value)
{
    // Eighteen digits at most, so toLongLong cannot overflow.
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    value = text.toLongLong();
    return true;
}

ByteRange whole(qint64 size)
{
    ByteRange range;
    range.last = size - 1;
    return range;
}

} // namespace

ByteRange ResolveByteRange(const QByteArray &header, qint64 size)
{
    const QByteArray rangeText = header.trimmed();
    if (!rangeText.startsWith("bytes=") || rangeText.contains(','))
        return whole(size);
    const QByteArray set = rangeText.mid(6).trimmed();
    const int dash = set.indexOf('-');
    if (dash < 0)
        return whole(size);
    const QByteArray from = set.left(dash).trimmed();
    const QByteArray to = set.mid(dash + 1).trimmed();

    ByteRange range;
    range.kind = ByteRange::Partial;
    qint64 a = 0, b = 0;
    if (from.isEmpty()) { // suffix form: the last b bytes
        if (!readNumber(to, b))
            return whole(size);
        if (b == 0 || size == 0) {
            range.kind = ByteRange::Unsatisfiable;
            return range;
        }
        // For size 1000, "bytes=-300" gives 700 to 999, and "bytes=-2000" starts at 0.
        range.first = qMax<qint64>(0, size - b);
        range.last = size - 1;
        return range;
    }
    if (!readNumber(from, a))
        return whole(size);
    // An open end runs to the last byte: "bytes=500-" with size 1000 gives 500 to 999.
    if (to.isEmpty())
        b = size - 1;
    else if (!readNumber(to, b) || b < a)
        return whole(size);
    if (a >= size) {
        range.kind = ByteRange::Unsatisfiable;
        return range;
    }
    range.first = a;
    // An end past the file is cut: "bytes=0-5000" on 1000 bytes ends at 999.
    range.last = qMin(b, size - 1);
    return range;
}
