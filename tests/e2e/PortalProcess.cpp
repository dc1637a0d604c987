/*
 * Runs the portal program as a child process, keeping its request log in a temporary folder the
 * object owns, and ends it on destruction. The constructor waits up to 15 s for the listening
 * line, taking the base URL from its first capture and the admin token from all output seen. An
 * empty base URL marks a failed start. admin and answered read back what the running portal did,
 * and FetchForTest is the blocking GET they rely on.
 */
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
                                       "--log", m_logFolder.filePath("requests.log"), "--test-control"}
                           + options);
    // Merged channels let the listening line and the token be found whichever stream prints them.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start();
    QByteArray output;
    m_baseUrl = WaitForOutput(m_process, PortalListening(), 15000, &output).captured(1);
    m_adminToken = PortalAdminToken(output);
}

QByteArray PortalProcess::admin(const QString &what) const
{
    return FetchForTest(m_baseUrl + "admin/" + what, {{PortalAdminHeader, m_adminToken}});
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
        // Lines with fewer than five fields, such as the empty one after the last newline, are
        // skipped; "t p GET /x 200 12 3" adds "/x" for status 200.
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
    // Sorted by name, so "first" means alphabetically first.
    const QStringList clips = QDir(mediaFolder()).entryList({"*" + suffix}, QDir::Files, QDir::Name);
    return clips.isEmpty() ? QString() : mediaFolder() + '/' + clips.first();
}

QByteArray FetchForTest(const QString &url, const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop ends on finish or after 10 s, whichever comes first.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // Any network error gives an empty body, which callers treat as failure.
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}
