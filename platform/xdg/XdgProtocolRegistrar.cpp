#include "platform/xdg/XdgProtocolRegistrar.h"

#include "core/files/WholeFile.h"
#include "core/settings/IniText.h"

#include <QDir>
#include <algorithm>
#include <QStandardPaths>

namespace {

// Characters that an Exec line may hold only inside quotes.
const QString ReservedInExec = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

// A program path for an Exec line of a desktop entry: quoted only when it holds a reserved
// character, since Debian's xdg-open, outside a known desktop, runs the line's first word as
// it stands, quotes included.
QString programForExec(const QString &program)
{
    QString text = program;
    text.replace(u'%', QStringLiteral("%%"));
    if (std::none_of(program.begin(), program.end(), [](QChar c) { return ReservedInExec.contains(c); }))
        return text;
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""))
        .replace(u'`', QStringLiteral("\\`")).replace(u'$', QStringLiteral("\\$"));
    return u'"' + text + u'"';
}

} // namespace

QByteArray XdgProtocolRegistrar::desktopEntry(const QString &program)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Zorbidud\n"
                          "Comment=自定义协议\n"
                          "Exec=%1 %u\n"
                          "Icon=%2\n"
                          "NoDisplay=true\n"
                          "MimeType=x-scheme-handler/zorb;\n")
        .arg(programForExec(program), program)
        .toUtf8();
}

void XdgProtocolRegistrar::registerUrlProtocol()
{
    if (!QStandardPaths::locate(QStandardPaths::ApplicationsLocation, InstalledFileName).isEmpty())
        return;
    const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (applications.isEmpty() || config.isEmpty())
        return;
    QDir().mkpath(applications);
    QDir().mkpath(config);
    if (!WriteWholeFile(applications + u'/' + DesktopFileName, desktopEntry(m_program)))
        return;
    const QString mimeApps = config + QStringLiteral("/mimeapps.list");
    const QByteArray old = ReadWholeFile(mimeApps).value_or(QByteArray());
    WriteWholeFile(mimeApps, IniText::withValue(old, "Default Applications", "x-scheme-handler/zorb", DesktopFileName));
}
