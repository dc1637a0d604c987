/*
 * Fetches one URL into a .part file and publishes progress through the shared GrowingFile, so
 * playback can read while it downloads. request resumes at the part file's size, and onMetaData
 * vets the answer. onReadyRead appends data, and onFinished renames a complete file or hands over
 * to retryOrFail.
 */
#include "platform/mpv/MediaDownload.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
constexpr int MaxRetries = 4;
constexpr int RetryDelayMs = 1000;
constexpr int TransferTimeoutMs = 15000;
constexpr qint64 RateWindowMs = 1000;
}

using Download = PlaybackFacts::Download;

MediaDownload::MediaDownload(QNetworkAccessManager *network, const QUrl &url, const QString &finalPath,
                             QObject *parent)
    : QObject(parent), m_network(network), m_url(url), m_finalPath(finalPath),
      m_partPath(finalPath + QStringLiteral(".part")), m_file(std::make_shared<GrowingFile>(m_partPath))
{
    m_clock.start();
}

MediaDownload::~MediaDownload()
{
    if (m_reply)
        m_reply->abort();
    // Readers still waiting on the shared file are released with a failure, since no more bytes
    // will come.
    m_file->fail();
}

void MediaDownload::start()
{
    if (m_phase == Download::Complete || m_reply)
        return;
    m_retries = 0;
    // Readers see 0 available; request then republishes what the part file already holds.
    m_file->restart();
    m_phase = Download::Connecting;
    request();
}

void MediaDownload::request()
{
    m_out.close();
    m_out.setFileName(m_partPath);
    if (!m_out.open(QIODevice::ReadWrite)) {
        m_file->fail();
        m_phase = Download::Failed;
        return;
    }
    // Bytes kept from an earlier attempt stay; for example, 5000 bytes on disk ask for
    // "bytes=5000-".
    m_written = m_out.size();
    m_out.seek(m_written);
    m_file->setAvailable(m_written);

    QNetworkRequest req(m_url);
    req.setTransferTimeout(TransferTimeoutMs);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (m_written > 0)
        req.setRawHeader("Range", "bytes=" + QByteArray::number(m_written) + '-');
    m_reply = m_network->get(req);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &MediaDownload::onMetaData);
    connect(m_reply, &QIODevice::readyRead, this, &MediaDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &MediaDownload::onFinished);
}

void MediaDownload::onMetaData()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 206) {
        // Content-Range: bytes first-last/total
        const QByteArray range = m_reply->rawHeader("Content-Range");
        const qint64 total = range.mid(range.lastIndexOf('/') + 1).toLongLong();
        // Reads the digits between "bytes " and the dash, so "bytes 5000-9999/10000" gives first
        // 5000 and total 10000.
        const qint64 first = range.mid(6, range.indexOf('-') - 6).toLongLong();
        if (first != m_written) {
            // A range starting elsewhere would leave a gap or overlap; the aborted reply finishes
            // and is retried.
            m_reply->abort();
            return;
        }
        if (total > 0)
            m_total = total;
    } else if (status == 200) {
        // The server sends the whole media again: refill from the start.
        m_out.resize(0);
        m_out.seek(0);
        m_written = 0;
        m_file->restart();
        const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        m_total = length > 0 ? length : -1;
    } else {
        return;  // an error status: onFinished reports it
    }
    if (m_total > 0)
        m_file->setTotal(m_total);
    m_phase = Download::Receiving;
}

void MediaDownload::onReadyRead()
{
    // Data arriving before onMetaData accepted the status, such as an error page, is never
    // written.
    if (m_phase != Download::Receiving)
        return;
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return;
    if (m_out.write(chunk) != chunk.size()) {
        m_reply->abort();
        return;
    }
    // Flushed before publishing, so a reader's separate handle finds the bytes on disk.
    m_out.flush();
    m_written += chunk.size();
    // Progress resets the count, so only failures in a row use up the retries.
    m_retries = 0;
    m_samples.append({m_clock.elapsed(), chunk.size()});
    m_file->setAvailable(m_written);
}

void MediaDownload::onFinished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Success needs a clean finish after an accepted status and, when the size is known, every
    // byte.
    if (reply->error() == QNetworkReply::NoError && m_phase == Download::Receiving
        && (m_total < 0 || m_written == m_total)) {
        m_out.close();
        // If the rename fails, readers keep reading the part path.
        QFile::remove(m_finalPath);
        if (QFile::rename(m_partPath, m_finalPath))
            m_file->setPath(m_finalPath);
        m_total = m_written;
        m_file->finish();
        m_phase = Download::Complete;
        return;
    }
    if (status == 416) {
        // What was kept no longer fits the media: download it whole again.
        m_out.resize(0);
    } else if (status >= 400 && status < 500 && status != 408) {
        m_out.close();
        m_file->fail();
        m_phase = Download::Failed;
        return;
    }
    retryOrFail();
}

void MediaDownload::retryOrFail()
{
    if (m_retries >= MaxRetries) {
        m_out.close();
        m_file->fail();
        m_phase = Download::Failed;
        return;
    }
    ++m_retries;
    m_phase = m_written > 0 ? Download::Reconnecting : Download::Connecting;
    QTimer::singleShot(RetryDelayMs, this, [this] {
        // During the delay, start may already have sent a request or the download may have ended.
        if (!m_reply && m_phase != Download::Complete && m_phase != Download::Failed)
            request();
    });
}

int MediaDownload::rateKBps() const
{
    const qint64 now = m_clock.elapsed();
    while (!m_samples.isEmpty() && m_samples.first().atMs < now - RateWindowMs)
        m_samples.removeFirst();
    qint64 bytes = 0;
    for (const Sample &s : m_samples)
        bytes += s.bytes;
    // For example, 512000 bytes within the last second give 500.
    return int(bytes * 1000 / RateWindowMs / 1024);
}

int MediaDownload::progressPermille() const
{
    if (m_phase == Download::Complete)
        return 1000;
    if (m_total <= 0)
        return 0;
    // Capped at 999, so only Complete reports 1000.
    return int(qMin<qint64>(999, m_written * 1000 / m_total));
}
