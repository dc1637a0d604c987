/*
 * Implements escape() and its inverse over UTF-16 units. Letters, digits and @*_+-./ pass through,
 * other units below 256 become %XX, and the rest become %uXXXX, all with uppercase hex.
 */
#include "core/text/EscapeText.h"

namespace {

bool isUnescapedChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
        || c == u'@' || c == u'*' || c == u'_' || c == u'+' || c == u'-' || c == u'.' || c == u'/';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// Value of `count` hex digits starting at `from`, or -1 when any is missing or not hex.
int hexRun(const QString &text, qsizetype from, int count)
{
    // A run that reaches past the end is a cut sequence, and the text then stays literal.
    if (from + count > text.size()) return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = hexValue(text.at(from + i));
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

QString EscapeText(const QString &text)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    // Three output units per input unit is the %XX size; any %uXXXX grows the string further.
    out.reserve(text.size() * 3);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (isUnescapedChar(c)) {
            out += ch;
        } else if (c < 256) {
            out += u'%';
            out += QChar::fromLatin1(digits[c >> 4]);
            out += QChar::fromLatin1(digits[c & 0xF]);
        } else {
            // Example: U+4E2D becomes "%u4E2D". A surrogate pair is escaped as two separate %u
            // units.
            out += u"%u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QChar::fromLatin1(digits[(c >> shift) & 0xF]);
        }
    }
    return out;
}

QString UnescapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar ch = text.at(i);
        if (ch == u'%') {
            // %u is tried first. When its four digits are not all hex, the two-digit form is tried
            // next, fails on the 'u', and leaves the '%' as it is.
            if (i + 1 < text.size() && text.at(i + 1) == u'u') {
                const int code = hexRun(text, i + 2, 4);
                if (code >= 0) {
                    out += QChar(char16_t(code));
                    i += 6;
                    continue;
                }
            }
            const int code = hexRun(text, i + 1, 2);
            if (code >= 0) {
                // Example: "%41" gives "A". For "%4" or "%zz", the '%' is copied and decoding goes
                // on from the next character.
                out += QChar(char16_t(code));
                i += 3;
                continue;
            }
        }
        out += ch;
        ++i;
    }
    return out;
}
