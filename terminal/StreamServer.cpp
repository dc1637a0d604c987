#include "terminal/StreamServer.h"

#include "terminal/StreamConnection.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpSocket>

StreamServer::StreamServer(TorrentEngine *engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    QByteArray random(16, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(random.data()),
                                         reinterpret_cast<quint32 *>(random.data() + random.size()));
    m_token = random.toHex();
    connect(&m_server, &QTcpServer::newConnection, this, &StreamServer::acceptConnections);
}

bool StreamServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString StreamServer::urlFor(const QByteArray &infoHash) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2/%3")
        .arg(port())
        .arg(QString::fromLatin1(m_token), QString::fromLatin1(infoHash));
}

void StreamServer::acceptConnections()
{
    // A connection that has not sent its request makes room only once it had the time to:
    // a new one may be the player's, its request not read yet (a neighbour's flood of
    // reconnections had it dropped within a few milliseconds). While the flood is all new
    // connections, past a larger bound the newest ones are closed, so they stay bounded.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_pending.size() >= MaxPending && m_pending.first()->waitingForRequestMs() >= RequestGraceMs) {
            m_pending.takeFirst()->drop();
        } else if (m_pending.size() >= MaxPendingInFlood) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *connection = new StreamConnection(socket, this);
        m_pending.append(connection);
        connect(connection, &QObject::destroyed, this, [this, connection] {
            m_pending.removeOne(connection);
            m_streams.remove(connection);
        });
    }
}

bool StreamServer::admit(StreamConnection *connection)
{
    m_pending.removeOne(connection);
    if (m_streams.size() >= MaxStreams)
        return false;
    m_streams.insert(connection);
    return true;
}
