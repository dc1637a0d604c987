/*
 * Converts between the process's byte arguments and text. CommandLineArguments and WorkingFolder
 * keep name bytes through FileNameFromBytes, and CommandLineText joins them for hand-off.
 */
#include "app/CommandLineText.h"

#include "core/text/FileNameText.h"

#include <cstdlib>
#include <unistd.h>

namespace {
QString Quoted(const QString &argument)
{
    // For example, ["prog", "a b", ""] gives "a b" and "" each wrapped in quotes, joined by one
    // space.
    const bool needsQuotes = argument.isEmpty() || argument.contains(u' ') || argument.contains(u'\t');
    return needsQuotes ? u'"' + argument + u'"' : argument;
}
}

QString CommandLineText(const QStringList &arguments)
{
    QStringList parts;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        parts << Quoted(arguments.at(i));
    return parts.join(u' ');
}

QStringList CommandLineArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << FileNameFromBytes(QByteArray(argv[i]));
    return arguments;
}

QString WorkingFolder()
{
    // getcwd with a null buffer allocates the result, which is freed here. A failure gives empty
    // text.
    char *folder = ::getcwd(nullptr, 0);
    const QString text = folder ? FileNameFromBytes(QByteArray(folder)) : QString();
    std::free(folder);
    return text;
}
