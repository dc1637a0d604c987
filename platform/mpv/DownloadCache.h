#pragma once
#include <QHash>
#include <QObject>
#include <QString>

class MediaDownload;
class QNetworkAccessManager;

// The download folder: network media are kept there under their file name. Knows
// which media are complete on disk and runs one download per address.
class DownloadCache : public QObject
{
    Q_OBJECT
public:
    DownloadCache(const QString &folder, QObject *parent);

    // The complete local copy of `url`, or empty when there is none.
    QString completeCopy(const QString &url) const;
    // The running (or finished) download of `url`, started when new.
    MediaDownload *download(const QString &url);
    // The file name the media of `url` gets in the folder.
    static QString fileNameFor(const QString &url);

private:
    QString m_folder;
    QNetworkAccessManager *m_network;
    QHash<QString, MediaDownload *> m_downloads;
};
