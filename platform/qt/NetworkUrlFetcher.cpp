/*
 * Turns a URL into a runnable GET and runs it off the window's thread. fetchOnce picks the
 * raw-wire path for http and Qt Network for https, and gives an empty function for anything else.
 * send() queues fire-and-forget requests on a one-thread pool, so they go out one after another.
 * fetchTextLater runs up to MaxFetchesAtOnce on a second pool and posts the text back. fetchText
 * runs one GET on a fresh thread and blocks until it ends. Every failure comes back as an empty
 * string.
 */
#include "platform/qt/NetworkUrlFetcher.h"
#include "platform/qt/WireHttpGet.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

// Runs one GET on the calling thread's own event loop; "" on any failure, a timeout or a
// body over the cap.
QString FetchOnThisThread(const QNetworkRequest &request, int timeoutMs)
{
    // The manager lives on the running thread's stack, so the reply and its signals belong to that
    // thread.
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(request);
    // Qt stops reading from the connection once this much waits, so an endless body
    // never grows past the cap.
    reply->setReadBufferSize(NetworkUrlFetcher::MaxReplyBytes + 1);
    // checkSize runs on the headers and on each read. A Content-Length or buffered data past the
    // cap aborts at once, without waiting for the rest of the body.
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
    // The loop is skipped when the reply has already finished, since its finished signal would not
    // come again.
    if (!reply->isFinished())
        loop.exec();

    QString text;
    // An abort, whether from the deadline or from checkSize, leaves an error set, so either case
    // gives "".
    if (reply->error() == QNetworkReply::NoError && !tooLarge && reply->bytesAvailable() <= NetworkUrlFetcher::MaxReplyBytes)
        text = QString::fromUtf8(reply->readAll());
    delete reply;
    return text;
}

} // namespace

NetworkUrlFetcher::NetworkUrlFetcher(int timeoutMs)
    : m_timeoutMs(timeoutMs), m_sending(std::make_unique<QThreadPool>()), m_fetching(std::make_unique<QThreadPool>())
{
    m_sending->setMaxThreadCount(1);
    m_fetching->setMaxThreadCount(MaxFetchesAtOnce);
}

NetworkUrlFetcher::~NetworkUrlFetcher() = default;

void NetworkUrlFetcher::send(const QString &url)
{
    std::function<QString()> request = fetchOnce(url, SendTimeoutMs);
    if (request)
        m_sending->start([request] { request(); });
}

std::function<QString()> NetworkUrlFetcher::fetchOnce(const QString &url, int timeoutMs)
{
    const QUrl address(url, QUrl::TolerantMode);
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https"))
        return {};
    if (address.scheme() == "http") {
        // The portal's addresses go out exactly as written, which Qt Network cannot do.
        return [url, timeoutMs] {
            return QString::fromUtf8(WireHttpGet::Fetch(url, timeoutMs, NetworkUrlFetcher::MaxReplyBytes).body);
        };
    } else {
        // A secure address goes through Qt Network, which sends "%u5927" as "%25u5927".
        QNetworkRequest request(address);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setTransferTimeout(timeoutMs);
        return [request, timeoutMs] { return FetchOnThisThread(request, timeoutMs); };
    }
}

void NetworkUrlFetcher::fetchTextLater(const QString &url, QObject *receiver,
                                       std::function<void(const QString &)> done)
{
    const std::function<QString()> fetch = fetchOnce(url, m_timeoutMs);
    QPointer<QObject> stillThere(receiver);
    auto answer = [stillThere, done](const QString &text) {
        if (stillThere)
            done(text);
    };
    if (!fetch) {
        // Even a refused address is answered later through the event loop, never from inside this
        // call.
        QMetaObject::invokeMethod(receiver, [answer] { answer(QString()); }, Qt::QueuedConnection);
        return;
    }
    m_fetching->start([fetch, answer] {
        const QString text = fetch();
        // The answer is posted to the application object so it runs on the main thread, where the
        // QPointer check drops it if the receiver is gone. With no application instance, the text
        // is discarded.
        if (QObject *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [answer, text] { answer(text); }, Qt::QueuedConnection);
    });
}

QString NetworkUrlFetcher::fetchText(const QString &url)
{
    const std::function<QString()> fetch = fetchOnce(url, m_timeoutMs);
    if (!fetch)
        return QString();

    QString text;
    // text and fetch are captured by reference; wait() keeps them alive until the thread has
    // ended.
    std::unique_ptr<QThread> thread(QThread::create([&text, &fetch] { text = fetch(); }));
    thread->start();
    thread->wait();
    return text;
}
