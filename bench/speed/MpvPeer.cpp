/*
 * Runs mpv as a child and talks to it over its JSON IPC socket in a temporary folder. The
 * constructor waits up to 10 s for the socket to connect. send writes one line per command with a
 * fresh request_id, and readIpc sorts each incoming line into a moment or into an answer that
 * property waits for.
 */
#include "MpvPeer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

MpvPeer::MpvPeer(int width, int height, bool windowFirst)
{
    const QString socket = m_folder.filePath(QStringLiteral("ipc"));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("mpv"),
                    {"--no-config", "--really-quiet", "--idle=yes", "--keep-open=yes", windowFirst ? "--force-window=yes" : "--force-window=no",
                     "--vo=gpu", "--gpu-context=x11egl", "--hwdec=no", "--ao=null", "--no-osc",
                     QStringLiteral("--geometry=%1x%2").arg(width).arg(height), "--input-ipc-server=" + socket});
    // When mpv does not start, the socket is never connected and ready() stays false.
    if (!m_process.waitForStarted(10000))
        return;
    QObject::connect(&m_ipc, &QLocalSocket::readyRead, [this] { readIpc(); });
    WaitUntil([&] {
        // Connects once mpv has made its socket file, and tries again after a failed try returns
        // the socket to unconnected.
        if (QFile::exists(socket) && m_ipc.state() == QLocalSocket::UnconnectedState)
            m_ipc.connectToServer(socket);
        return ready();
    }, 10);
}

MpvPeer::~MpvPeer()
{
    m_ipc.disconnect();
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(2000);
}

double MpvPeer::send(const QJsonArray &command)
{
    const QJsonObject message{{"command", command}, {"request_id", m_nextRequest++}};
    // Taken before the write, so the moment is when the command left.
    const double at = Now();
    m_ipc.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    m_ipc.flush();
    return at;
}

QJsonValue MpvPeer::property(const QString &name)
{
    // send takes this id and then increments it.
    const int id = m_nextRequest;
    send(QJsonArray{"get_property", name});
    WaitUntil([&] { return m_answers.contains(id); }, 5);
    // take removes the answer; when none came, it gives a null value.
    return m_answers.take(id);
}

void MpvPeer::readIpc()
{
    while (m_ipc.canReadLine()) {
        const QJsonObject message = QJsonDocument::fromJson(m_ipc.readLine()).object();
        if (message.value("event").toString() == QLatin1String("property-change")) {
            // An observed property: "<name>=<value>", e.g. "eof-reached=true".
            m_moments.add({Now(), message.value("name").toString() + u'=' + message.value("data").toVariant().toString(),
                           QString()});
        } else if (message.contains(QLatin1String("event"))) {
            m_moments.add({Now(), message.value("event").toString(), QString()});
        } else if (message.contains(QLatin1String("request_id"))) {
            m_answers.insert(message.value("request_id").toInt(),
                             message.value("error").toString() == QLatin1String("success") ? message.value("data")
                                                                                           : QJsonValue());
        }
    }
}
