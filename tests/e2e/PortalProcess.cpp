#include "PortalProcess.h"

#include <QDir>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

PortalProcess::PortalProcess(const QStringList &options, int port)
{
    m_process.setProgram(QStringLiteral(ZORB_PORTAL_PROGRAM));
    m_process.setArguments(QStringList{"--port", QString::number(port), "--data", QStringLiteral(ZORB_PORTAL_DATA),
                                       "--log", m_logFolder.filePath("requests.log")}
                           + options);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return;
    static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+/)"));
    QByteArray output;
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(200);
        output += m_process.readAll();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_baseUrl = match.captured(1);
            return;
        }
    }
}

PortalProcess::~PortalProcess()
{
    stop();
}

void PortalProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(2000);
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
