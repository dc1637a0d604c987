// Command line text: every argument's bytes survive the trip into text and back (a file
// name that is not UTF-8 still names the same file), and the text handed to the running
// copy, once its quotes are removed as it does, is the arguments joined by spaces.
#include "FuzzInput.h"
#include "app/CommandLineText.h"
#include "core/text/FileNameText.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    QStringList arguments{QStringLiteral("zorbidud")};
    QStringList unquoted;
    bool hasQuotes = false;
    for (int i = 0; i < input.count(); ++i) {
        const QByteArray bytes = input.bytes(i);
        const QString argument = FileNameFromBytes(bytes);
        FUZZ_CHECK(FileNameToBytes(argument) == bytes);
        arguments << argument;
        unquoted << argument;
        hasQuotes = hasQuotes || argument.contains(u'"');
    }
    const QString text = CommandLineText(arguments);
    if (!hasQuotes)
        FUZZ_CHECK(QString(text).remove(u'"') == unquoted.join(u' '));
    return 0;
}
