#include "PortalProcess.h"

#include "ChildProcess.h"

#include <QDir>

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>

PortalProcess::PortalProcess(const QStringList &options, int port, const QString &data)
{
    m_process.setProgram(QStringLiteral(ZORB_PORTAL_PROGRAM));
    m_process.setArguments(QStringList{"--port", QString::number(port), "--data",
                                       data.isEmpty() ? QStringLiteral(ZORB_PORTAL_DATA) : data,
                                       "--log", m_logFolder.filePath("requests.log")}
                           + options);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start();
    m_baseUrl = WaitForOutput(m_process, PortalListening()).captured(1);
}

PortalProcess::~PortalProcess()
{
    stop();
}

void PortalProcess::stop()
{
    EndChild(m_process);
}

QStringList PortalProcess::answered(int status) const
{
    // One line per request: time, peer, method, target, status, size, duration.
    QFile log(m_logFolder.filePath("requests.log"));
    QStringList targets;
    if (!log.open(QIODevice::ReadOnly))
        return targets;
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QByteArrayList fields = line.split(' ');
        if (fields.size() >= 5 && fields[4] == QByteArray::number(status))
            targets << QString::fromLatin1(fields[3]);
    }
    return targets;
}

QString PortalProcess::mediaFolder()
{
    return QStringLiteral(ZORB_PORTAL_DATA) + QStringLiteral("/media");
}

QString PortalProcess::firstClip(const QString &suffix)
{
    const QStringList clips = QDir(mediaFolder()).entryList({"*" + suffix}, QDir::Files, QDir::Name);
    return clips.isEmpty() ? QString() : mediaFolder() + '/' + clips.first();
}

QByteArray FetchForTest(const QString &url)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}
