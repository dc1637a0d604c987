#include "platform/qt/NetworkUrlFetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// Runs one GET on the calling thread's own event loop; "" on any failure, a timeout or a
// body over the cap.
QString FetchOnThisThread(const QNetworkRequest &request, int timeoutMs)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(request);
    // Qt stops reading from the connection once this much waits, so an endless body
    // never grows past the cap.
    reply->setReadBufferSize(NetworkUrlFetcher::MaxReplyBytes + 1);
    bool tooLarge = false;
    const auto checkSize = [&] {
        if (reply->bytesAvailable() > NetworkUrlFetcher::MaxReplyBytes
            || reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > NetworkUrlFetcher::MaxReplyBytes) {
            tooLarge = true;
            reply->abort();
        }
    };

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();

    QString text;
    if (reply->error() == QNetworkReply::NoError && !tooLarge && reply->bytesAvailable() <= NetworkUrlFetcher::MaxReplyBytes)
        text = QString::fromUtf8(reply->readAll());
    delete reply;
    return text;
}

} // namespace

QString NetworkUrlFetcher::fetchText(const QString &url)
{
    // Text in escape() form ("%u5927") is not valid in a URL; such a "%" is sent as "%25".
    const QUrl address(url, QUrl::TolerantMode);
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https"))
        return QString();
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(m_timeoutMs);

    QString text;
    const int timeoutMs = m_timeoutMs;
    std::unique_ptr<QThread> fetch(QThread::create([&text, request, timeoutMs] { text = FetchOnThisThread(request, timeoutMs); }));
    fetch->start();
    fetch->wait();
    return text;
}
