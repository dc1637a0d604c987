#pragma once
#include "core/files/DownloadNames.h"

#include <QHash>
#include <QObject>
#include <QString>

class MediaDownload;
class QNetworkAccessManager;

// The download folder: network media are kept there under their file name (see
// DownloadNames for two media of the same name). Knows
// which media are complete on disk and runs one download per address.
class DownloadCache : public QObject
{
    Q_OBJECT
public:
    DownloadCache(const QString &folder, QObject *parent);

    // New downloads go into `folder` from now on; those running or done stay where they are.
    void setFolder(const QString &folder);
    // The complete local copy of `url`, or empty when there is none.
    QString completeCopy(const QString &url) const;
    // The running (or finished) download of `url`, started when new.
    MediaDownload *download(const QString &url);
private:
    QString m_folder;
    DownloadNames m_names;
    QNetworkAccessManager *m_network;
    QHash<QString, MediaDownload *> m_downloads;
};
