#include "platform/local/LocalInstanceLink.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>

namespace {
constexpr int HeaderBytes = 4;
constexpr char Acknowledgement = '\x06';
constexpr int ConnectTimeoutMs = 1000;     // a socket file without a server refuses at once
constexpr int DeliveryTimeoutMs = 2000;    // the whole hand-off of a later copy
constexpr int StartLockTimeoutMs = 3000;   // another copy deciding whether it is first
constexpr int SilentPeerTimeoutMs = 5000;  // a connection that never completes its message
}

QString LocalInstanceLink::defaultName()
{
    return QStringLiteral("zorbidud-%1").arg(getuid());
}

LocalInstanceLink::LocalInstanceLink(const QString &name, QObject *parent)
    : InstanceLink(parent),
      m_socketPath(QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(name))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &LocalInstanceLink::acceptConnections);
}

bool LocalInstanceLink::claimFirstCopy()
{
    if (m_server.isListening())
        return true;
    // Copies starting together take turns: each one either finds the listening copy or
    // becomes it before the next one looks. A lock held longer than the timeout belongs
    // to a stuck copy, and this one goes on without it.
    QLockFile startLock(m_socketPath + QStringLiteral(".lock"));
    startLock.tryLock(StartLockTimeoutMs);
    QLocalSocket probe;
    if (connectToFirstCopy(probe))
        return false;
    // Nobody answers: a socket file left by a crashed copy is replaced. When listening
    // fails this copy still runs, only without receiving hand-offs.
    m_server.listen(m_socketPath);
    return true;
}

bool LocalInstanceLink::sendToFirstCopy(const QString &commandLine)
{
    const QByteArray text = commandLine.toUtf8();
    if (text.size() > MaxMessageBytes)
        return false;
    const QDeadlineTimer deadline(DeliveryTimeoutMs);
    QLocalSocket socket;
    if (!connectToFirstCopy(socket))
        return false;
    QByteArray frame(HeaderBytes, '\0');
    qToBigEndian<quint32>(quint32(text.size()), frame.data());
    socket.write(frame + text);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.read(1) == QByteArray(1, Acknowledgement);
}

bool LocalInstanceLink::connectToFirstCopy(QLocalSocket &socket) const
{
    socket.connectToServer(m_socketPath);
    return socket.waitForConnected(ConnectTimeoutMs);
}

void LocalInstanceLink::acceptConnections()
{
    while (QLocalSocket *peer = m_server.nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { readMessage(peer); });
        QTimer::singleShot(SilentPeerTimeoutMs, peer, [peer] { peer->abort(); });
    }
}

void LocalInstanceLink::readMessage(QLocalSocket *peer)
{
    if (peer->bytesAvailable() < HeaderBytes)
        return;
    const quint32 length = qFromBigEndian<quint32>(peer->peek(HeaderBytes).constData());
    if (length > quint32(MaxMessageBytes)) {
        peer->abort();
        return;
    }
    if (peer->bytesAvailable() < HeaderBytes + qint64(length))
        return;
    peer->skip(HeaderBytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString commandLine = utf8(peer->read(length));
    if (utf8.hasError()) {
        peer->abort();
        return;
    }
    // One message per connection: whatever follows it is not read.
    disconnect(peer, nullptr, this, nullptr);
    peer->write(QByteArray(1, Acknowledgement));
    peer->flush();  // on its way even when the handler ends this program
    peer->disconnectFromServer();
    // Handled from the event loop, outside the socket's own signal: the handler may run
    // event loops of its own.
    QMetaObject::invokeMethod(this, [this, commandLine] { emit executeRequested(commandLine); }, Qt::QueuedConnection);
}
