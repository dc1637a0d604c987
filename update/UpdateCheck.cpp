/*
 * Checks once whether the service publishes a newer version and offers the upgrade. Timer5_Timer
 * runs on the first tick of the given timer and fetches the notice without blocking. It stores the
 * parsed version in m_published and asks only when UpdateDecision::ShouldAsk agrees. shengji
 * reuses that stored version for the manual check. askAndUpgrade starts the updater from the
 * application folder, or opens a web page when no updater is there, and then calls the quit
 * callback.
 */
#include "update/UpdateCheck.h"

#include "core/addresses/ServiceAddresses.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/ProcessControl.h"
#include "platform/UrlFetcher.h"
#include "update/UpdateDecision.h"

#include <QFileInfo>
#include <QTimer>

UpdateCheck::UpdateCheck(QTimer &timer5, UrlFetcher &fetcher, Dialogs &dialogs, Desktop &desktop,
                         ProcessControl &processes, const QString &folder, const QString &installedVersion,
                         std::function<void()> quit, QObject *parent)
    : QObject(parent), m_timer5(timer5), m_fetcher(fetcher), m_dialogs(dialogs), m_desktop(desktop),
      m_processes(processes), m_folder(folder), m_installed(installedVersion), m_quit(std::move(quit))
{
}

QString UpdateCheck::updaterPath() const
{
    return m_folder + QStringLiteral("/update");
}

bool UpdateCheck::askAndUpgrade(const QString &title, const QString &fallbackPage)
{
    // The question shows m_published, so callers store it first. A "no" returns false and leaves
    // the client running.
    if (!m_dialogs.askYesNo(title, tr("检测到最新版本 %1 ,你需要现在升级吗？").arg(m_published)))
        return false;
    const QFileInfo updater(updaterPath());
    // Only a regular file with execute permission is started. Anything else opens the fallback
    // page, so the user still has a way to upgrade.
    if (updater.isFile() && updater.isExecutable())
        m_processes.startProgram(updater.filePath(), {});
    else
        m_desktop.openUrl(fallbackPage);
    // An empty quit callback leaves the client running after the upgrade starts.
    if (m_quit)
        m_quit();
    return true;
}

void UpdateCheck::Timer5_Timer()
{
    // Stopping the timer first makes the check one-shot even if the reply comes late.
    m_timer5.stop();
    // The window goes on while the portal answers.
    m_fetcher.fetchTextLater(ServiceBaseUrl() + QStringLiteral("ad/ban.txt"), this, [this](const QString &notice) {
        const auto published = UpdateDecision::PublishedVersion(notice);
        // An empty reply, or one without the marker, leaves m_published unchanged, so shengji
        // later reports this version as the newest.
        if (!published)
            return;
        m_published = *published;
        if (UpdateDecision::ShouldAsk(m_published, m_installed))
            askAndUpgrade(tr("Zorbidud提示："), UpdateDownloadUrl());
    });
}

void UpdateCheck::shengji()
{
    // This test only compares text, not numbers. For example, published "3.1" against installed
    // "3.2 " differs after trimming, so it asks even for an older version.
    if (!m_published.isEmpty() && m_published != m_installed.trimmed()) {
        askAndUpgrade(tr("提示："), ServiceBaseUrl() + QStringLiteral("setup.asp"));
        return;
    }
    m_dialogs.tell(tr("提示："), tr("你现在使用的是最新版本，无需升级！"));
}
