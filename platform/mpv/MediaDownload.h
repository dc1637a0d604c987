#pragma once
#include "platform/mpv/GrowingFile.h"
#include "platform/mpv/PlayStateMapping.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// Downloads one network media into the cache folder, from its first byte to its last,
// into "<name>.part" renamed to "<name>" when complete. A transfer that breaks off is
// resumed where it stopped (HTTP Range) a few times before the download gives up.
class MediaDownload : public QObject
{
    Q_OBJECT
public:
    MediaDownload(QNetworkAccessManager *network, const QUrl &url, const QString &finalPath, QObject *parent);
    ~MediaDownload() override;

    // Starts the transfer, or starts it again after a failure.
    void start();

    PlaybackFacts::Download phase() const { return m_phase; }
    // Bytes received per second over the last second, in KB/s.
    int rateKBps() const;
    // Downloaded share in thousandths (0 while the size is unknown).
    int progressPermille() const;
    // Size of the whole media in bytes, or -1 while unknown.
    qint64 totalBytes() const { return m_total; }
    // The cache file as libmpv reads it while it grows.
    std::shared_ptr<GrowingFile> file() const { return m_file; }

private:
    void request();
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void retryOrFail();

    QNetworkAccessManager *m_network;
    QUrl m_url;
    QString m_finalPath;
    QString m_partPath;
    QFile m_out;
    QPointer<QNetworkReply> m_reply;
    std::shared_ptr<GrowingFile> m_file;
    PlaybackFacts::Download m_phase = PlaybackFacts::Download::Connecting;
    qint64 m_written = 0;
    qint64 m_total = -1;
    int m_retries = 0;
    QElapsedTimer m_clock;
    struct Sample { qint64 atMs; qint64 bytes; };
    mutable QList<Sample> m_samples;
};
