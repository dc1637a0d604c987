/*
 * Parses base 10 after trimming blanks, with the QString form going through UTF-8. Any failure,
 * including overflow, returns 0.
 */
#include "core/text/TextNumber.h"

qint64 TextToNumber(const QByteArray &text, bool *ok)
{
    bool parsed = false;
    const qint64 value = text.trimmed().toLongLong(&parsed, 10);
    if (ok) *ok = parsed;
    return parsed ? value : 0;
}

qint64 TextToNumber(const QString &text, bool *ok)
{
    return TextToNumber(text.toUtf8(), ok);
}
