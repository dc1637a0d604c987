#pragma once
#include "platform/ProtocolRegistrar.h"

#include <QString>

// Registers "zorb://" with the desktop: a .desktop file in the user's applications folder
// that runs this program with the link as its argument, made the default handler of
// x-scheme-handler/zorb in mimeapps.list. An installed client's launcher entry already
// handles the links: where one is found, nothing is written, so it is never overridden.
class XdgProtocolRegistrar : public ProtocolRegistrar
{
public:
    // `program` is the executable the desktop starts for a link.
    explicit XdgProtocolRegistrar(const QString &program) : m_program(program) {}
    void registerUrlProtocol() override;

    static inline const QString DesktopFileName = QStringLiteral("zorbidud-zorb.desktop");
    // The launcher entry that an installation puts in an applications folder.
    static inline const QString InstalledFileName = QStringLiteral("zorbidud.desktop");

    // The text of the .desktop file for a program path.
    static QByteArray desktopEntry(const QString &program);

private:
    QString m_program;
};
