// escape()/unescape(): any text comes back from its escaped form unchanged, the escaped
// form holds only the characters escape() leaves, and unescaping anything never fails.
#include "FuzzInput.h"
#include "core/text/EscapeText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = Utf16Text(data, size);
    const QString escaped = EscapeText(text);
    for (const QChar c : escaped) {
        const char16_t u = c.unicode();
        FUZZ_CHECK(u < 0x80);
        FUZZ_CHECK((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
                   || QStringLiteral("@*_+-./%").contains(c));
    }
    FUZZ_CHECK(UnescapeText(escaped) == text);
    UnescapeText(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
