#include "platform/xdg/XdgProtocolRegistrar.h"

#include "app/WholeFile.h"
#include "app/settings/IniText.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// A program path quoted for an Exec line of a desktop entry.
QString quotedForExec(const QString &program)
{
    QString escaped = program;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""))
        .replace(u'`', QStringLiteral("\\`")).replace(u'$', QStringLiteral("\\$"));
    return u'"' + escaped + u'"';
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
        .arg(quotedForExec(program), program)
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
