/*
 * Drives the start of the copy that holds the run lock; a later copy hands its command line over
 * and stops. A missing player ends the start after offering its download page. Otherwise the
 * application folder is prepared, missing pages are built, the link protocol is registered once
 * and the main window is shown. The history store is made in the constructor and shared by the
 * folder work and the main window, which is built only when first asked for.
 */
#include "app/Startup.h"

#include "app/BA1.h"
#include "app/ClientFolder.h"
#include "app/LaterCopy.h"
#include "core/addresses/ServiceAddresses.h"
#include "history/HistoryStore.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/InstanceLink.h"
#include "platform/PlayerControl.h"

#include <QCoreApplication>


QString Startup::PlayerMissingTitle()
{
    return QCoreApplication::translate("Startup", "提示：");
}

QString Startup::PlayerMissingText()
{
    return QCoreApplication::translate("Startup", "程序检测到您的电脑未安装快播(Qvod)播放器，是否要下载Qvod播放器？");
}

Startup::Startup(const Platform &platform, const QString &folder, const QString &commandLine)
    : m_platform(platform), m_folder(folder), m_commandLine(commandLine),
      m_history(std::make_unique<HistoryStore>(folder))
{
}

Startup::~Startup() = default;

BA1 *Startup::mainWindow()
{
    // Made once; later calls return the same window, which lives as long as this object.
    if (!m_mainWindow)
        m_mainWindow = std::make_unique<BA1>(m_platform, *m_history, m_folder + "/config.ini", m_commandLine);
    return m_mainWindow.get();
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
    // True lets prepare clear what cut-short writes left behind, which a later copy passes as
    // false so the running copy's writes stay.
    return ClientFolder(m_folder, *m_history).prepare(true);
}

bool Startup::run()
{
    // A later copy hands over before it builds anything heavy: the running copy already
    // has the player.
    if (m_platform.instance && !m_platform.instance->claimFirstCopy()) {
        m_laterCopy = true;
        m_handedOver = HandOverAsLaterCopy(*m_platform.instance, *m_platform.protocol, m_folder, m_commandLine);
        return false;
    }

    // Whether or not the user opens the download page, false ends the program without a window.
    if (!m_platform.player->isAvailable()) {
        if (m_platform.dialogs->askYesNo(PlayerMissingTitle(), PlayerMissingText()))
            m_platform.desktop->openUrl(PlayerDownloadUrl());
        return false;
    }

    ClientFolder files(m_folder, *m_history);
    const QString protocolRegistered = files.prepare(true);
    // The pages written now appear in the main window, so it exists before them.
    files.buildMissingPages([this] { mainWindow(); });
    files.registerProtocolOnce(protocolRegistered, *m_platform.protocol);
    // Returns the window made while pages were built, or makes it now when no page needed writing.
    mainWindow()->show();
    return true;
}
