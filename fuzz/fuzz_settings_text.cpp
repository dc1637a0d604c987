// config.ini text: reading any file never fails, and a key written into any file reads
// back as written (for names and values that an INI line can hold).
#include "FuzzInput.h"
#include "core/settings/IniText.h"

namespace {
bool isPlainName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'_')
            return false;
    }
    return true;
}

bool isPlainValue(const QString &value)
{
    for (const QChar c : value) {
        if (c == u'\r' || c == u'\n' || c == u'\0' || c.isSurrogate() || c == QChar::ReplacementCharacter)
            return false;
    }
    return value == value.trimmed();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    const QByteArray content = input.bytes(0);
    const QString section = input.utf8(1), key = input.utf8(2), value = input.utf8(3);
    IniText::value(content, section, key);
    const QByteArray written = IniText::withValue(content, section, key, value);
    if (isPlainName(section) && isPlainName(key) && isPlainValue(value))
        FUZZ_CHECK(IniText::value(written, section, key) == value);
    return 0;
}
