#include "platform/qt/NetworkUrlFetcher.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

QString NetworkUrlFetcher::fetchText(const QString &url)
{
    // Text in escape() form ("%u5927") is not valid in a URL; such a "%" is sent as "%25".
    const QUrl address(url, QUrl::TolerantMode);
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https"))
        return QString();
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply *reply = m_network.get(request);

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(m_timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    QString text;
    if (reply->error() == QNetworkReply::NoError)
        text = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    return text;
}
