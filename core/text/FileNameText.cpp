/*
 * Converts file-name bytes to text and back so that any bytes survive. Valid UTF-8 decodes
 * normally, and each byte outside a valid sequence becomes U+DC00 plus that byte. FileNameToBytes
 * reverses this, and IsExistingFile uses it to stat the exact bytes.
 */
#include "core/text/FileNameText.h"

#include <sys/stat.h>

namespace {

constexpr char16_t EscapedByteBase = 0xDC00;

// Length of the valid UTF-8 sequence at `at` and its code point; 0 when it is not valid
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
int validSequence(const QByteArray &bytes, qsizetype at, char32_t &codePoint)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    // These checks keep decoding one-to-one. For example, C0 80 (an overlong NUL) and ED A0 80 (a
    // surrogate) are rejected and then escaped byte by byte.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

QString FileNameFromBytes(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const int length = validSequence(bytes, at, codePoint);
        if (length == 0) {
            // Only bytes 0x80..0xFF reach this point, because any byte below 0x80 decodes on its
            // own. For example, a lone 0xE9 becomes U+DCE9.
            text += QChar(char16_t(EscapedByteBase + static_cast<unsigned char>(bytes.at(at))));
            ++at;
            continue;
        }
        text += QChar::fromUcs4(codePoint);   // as it stands: a byte order mark is a character here
        at += length;
    }
    return text;
}

QByteArray FileNameToBytes(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // A valid pair becomes its 4-byte UTF-8 form; for example, U+1F600 becomes F0 9F 98 80.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(u, text.at(i + 1).unicode()));
            ++i;
        } else if (u >= EscapedByteBase + 0x80 && u <= EscapedByteBase + 0xFF) {
            out += char(u - EscapedByteBase);
        } else if (QChar::isSurrogate(u)) {
            // Any other lone surrogate has no bytes of its own and is written as U+FFFD, so such
            // text does not round-trip.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

bool IsExistingFile(const QString &path)
{
    const QByteArray bytes = FileNameToBytes(path);
    struct stat info {};
    // Empty names and names containing a NUL are refused before stat, which would read only up to
    // the first NUL.
    return !bytes.isEmpty() && !bytes.contains('\0') && ::stat(bytes.constData(), &info) == 0 && S_ISREG(info.st_mode);
}
