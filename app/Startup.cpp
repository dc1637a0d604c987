#include "app/Startup.h"

#include "app/BA1.h"
#include "app/ServiceAddresses.h"
#include "app/WholeFile.h"
#include "app/settings/Settings.h"
#include "history/HistoryStore.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/InstanceLink.h"
#include "platform/PlayerControl.h"
#include "platform/ProtocolRegistrar.h"

#include <QFile>
#include <QFileInfo>

Startup::Startup(const Platform &platform, const QString &folder, const QString &commandLine)
    : m_platform(platform), m_folder(folder), m_commandLine(commandLine),
      m_history(std::make_unique<HistoryStore>(folder))
{
}

Startup::~Startup() = default;

BA1 *Startup::mainWindow()
{
    if (!m_mainWindow)
        m_mainWindow = std::make_unique<BA1>(m_platform, *m_history, m_folder + "/config.ini", m_commandLine);
    return m_mainWindow.get();
}

void Startup::installPageAssets()
{
    const QString icon = m_folder + "/i.gif";
    if (!QFileInfo::exists(icon) && QFile::copy(":/pages/i.gif", icon))
        QFile::setPermissions(icon, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

bool Startup::isLaterCopy() const
{
    return m_laterCopy;
}

bool Startup::handedOver() const
{
    return m_handedOver;
}

QString Startup::prepareFolder()
{
    for (const QString &name : {QStringLiteral("config.ini"), HistoryStore::NetworkFile, HistoryStore::LocalFile,
                                HistoryStore::PageName(HistoryStore::NetworkFile),
                                HistoryStore::PageName(HistoryStore::LocalFile)})
        RemoveUnfinishedWrites(m_folder + u'/' + name);
    return prepareFiles();
}

QString Startup::prepareFiles()
{
    const QString protocolRegistered = PrepareSettingsFile(m_folder + "/config.ini");
    m_history->EnsureHistoryFile(HistoryStore::NetworkFile);
    m_history->EnsureHistoryFile(HistoryStore::LocalFile);
    installPageAssets();
    return protocolRegistered;
}

void Startup::buildMissingPages(bool showThem)
{
    for (const QString &file : {HistoryStore::NetworkFile, HistoryStore::LocalFile}) {
        if (!QFileInfo::exists(m_folder + u'/' + HistoryStore::PageName(file))) {
            if (showThem)
                mainWindow();
            m_history->BuildHistoryPage(file);
        }
    }
}

void Startup::registerProtocolOnce(const QString &protocolRegistered)
{
    if (protocolRegistered != "2") {
        m_platform.protocol->registerUrlProtocol();
        WriteSetting("S_q", "ni_x", "2", m_folder + "/config.ini");
    }
}

bool Startup::run()
{
    // A later copy hands over before it builds anything heavy: the running copy already
    // has the player, so only the folder is looked after here. What looks like a write cut
    // short may be the running copy's write in progress: it stays.
    if (m_platform.instance && !m_platform.instance->claimFirstCopy()) {
        m_laterCopy = true;
        const QString protocolRegistered = prepareFiles();
        buildMissingPages(false);
        registerProtocolOnce(protocolRegistered);
        m_handedOver = m_platform.instance->sendToFirstCopy(m_commandLine);
        return false;
    }

    if (!m_platform.player->isAvailable()) {
        if (m_platform.dialogs->askYesNo(PlayerMissingTitle, PlayerMissingText))
            m_platform.desktop->openUrl(PlayerDownloadUrl());
        return false;
    }

    const QString protocolRegistered = prepareFolder();
    buildMissingPages(true);
    registerProtocolOnce(protocolRegistered);
    mainWindow()->show();
    return true;
}
