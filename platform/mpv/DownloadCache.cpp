/*
 * Keeps one MediaDownload per network address, each writing to the file name DownloadNames gives
 * that address in the folder. download claims the name and then reuses, restarts or creates the
 * download. completeCopy answers only from a recorded name whose file exists.
 */
#include "platform/mpv/DownloadCache.h"

#include "platform/mpv/MediaDownload.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QUrl>

DownloadCache::DownloadCache(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder), m_names(folder), m_network(new QNetworkAccessManager(this))
{
    QDir().mkpath(m_folder);
}

void DownloadCache::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    m_names = DownloadNames(folder);
    QDir().mkpath(m_folder);
}

QString DownloadCache::completeCopy(const QString &url) const
{
    const MediaDownload *running = m_downloads.value(url);
    // A download of this address that is still running or has failed means the file on disk is
    // partial, so no copy is reported.
    if (running && running->phase() != PlaybackFacts::Download::Complete)
        return {};
    const QString name = m_names.recorded(url);
    const QFileInfo file(QDir(m_folder).filePath(name));
    return !name.isEmpty() && file.isFile() ? file.absoluteFilePath() : QString();
}

MediaDownload *DownloadCache::download(const QString &url)
{
    const QString path = QDir(m_folder).filePath(m_names.claim(url));
    MediaDownload *&entry = m_downloads[url];
    if (entry && entry->phase() == PlaybackFacts::Download::Complete && !QFileInfo::exists(path)) {
        // The user deleted the downloaded file: fetch it anew.
        entry->deleteLater();
        entry = nullptr;
    }
    if (!entry) {
        entry = new MediaDownload(m_network, QUrl(url), path, this);
        entry->start();
    } else if (entry->phase() == PlaybackFacts::Download::Failed) {
        entry->start();
    }
    return entry;
}
