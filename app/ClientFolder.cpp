/*
 * Makes the application folder usable at start. prepare() can first remove what cut-short writes
 * left of config.ini, both history files and their pages. It then prepares config.ini, ensures
 * both history files exist, copies the page icon, and returns the S_q/ni_x value.
 * registerProtocolOnce() takes that value and writes "2" after registering.
 */
#include "app/ClientFolder.h"

#include "core/files/WholeFile.h"
#include "core/settings/Settings.h"
#include "history/HistoryStore.h"
#include "platform/ProtocolRegistrar.h"

#include <QFile>
#include <QFileInfo>

ClientFolder::ClientFolder(const QString &folder, HistoryStore &history) : m_folder(folder), m_history(history)
{
}

QString ClientFolder::prepare(bool clearCutWrites)
{
    if (clearCutWrites)
        for (const QString &name : {QStringLiteral("config.ini"), HistoryStore::NetworkFile, HistoryStore::LocalFile,
                                    HistoryStore::PageName(HistoryStore::NetworkFile),
                                    HistoryStore::PageName(HistoryStore::LocalFile)})
            RemoveUnfinishedWrites(m_folder + u'/' + name);
    const QString protocolRegistered = PrepareSettingsFile(m_folder + "/config.ini");
    m_history.EnsureHistoryFile(HistoryStore::NetworkFile);
    m_history.EnsureHistoryFile(HistoryStore::LocalFile);
    installPageAssets();
    return protocolRegistered;
}

void ClientFolder::installPageAssets()
{
    const QString icon = m_folder + "/i.gif";
    // The icon is copied only when missing. A copy from Qt resources is read-only, so owner read
    // and write are set on it.
    if (!QFileInfo::exists(icon) && QFile::copy(":/pages/i.gif", icon))
        QFile::setPermissions(icon, QFile::ReadOwner | QFile::WriteOwner);
}

void ClientFolder::buildMissingPages(const std::function<void()> &beforePage)
{
    for (const QString &file : {HistoryStore::NetworkFile, HistoryStore::LocalFile}) {
        // Only missing pages are built, and beforePage runs once per page built, so it runs zero
        // times when both pages exist.
        if (!QFileInfo::exists(m_folder + u'/' + HistoryStore::PageName(file))) {
            if (beforePage)
                beforePage();
            m_history.BuildHistoryPage(file);
        }
    }
}

void ClientFolder::registerProtocolOnce(const QString &protocolRegistered, ProtocolRegistrar &registrar)
{
    // Any value other than "2", empty included, registers the protocol again.
    if (protocolRegistered != "2") {
        registrar.registerUrlProtocol();
        WriteSetting("S_q", "ni_x", "2", m_folder + "/config.ini");
    }
}
