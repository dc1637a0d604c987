#include "platform/local/LocalInstanceLink.h"

#include "core/text/FileNameText.h"
#include "core/localsocket/KeepListening.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>

namespace {
constexpr int HeaderBytes = 4;
constexpr char Acknowledgement = '\x06';
constexpr char Confirmation = '\x06';
constexpr int ConnectAttemptMs = 1000;     // one try; a full backlog or a copy still starting makes it fail
constexpr int RetryPauseMs = 50;
constexpr int SilentPeerTimeoutMs = 5000;  // a connection that never completes or confirms its message
constexpr int Backlog = 128;               // copies started all at once wait here for their turn

// Sends the framed command line on a connected socket, waits for the acknowledgement and
// confirms it. Never retried: a second try could hand the same command line over twice.
bool deliver(QLocalSocket &socket, const QByteArray &text, const QDeadlineTimer &deadline)
{
    QByteArray frame(HeaderBytes, '\0');
    qToBigEndian<quint32>(quint32(text.size()), frame.data());
    socket.write(frame + text);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    if (socket.read(1) != QByteArray(1, Acknowledgement))
        return false;
    socket.write(QByteArray(1, Confirmation));
    return socket.waitForBytesWritten(1000) || socket.bytesToWrite() == 0;
}
}

QString LocalInstanceLink::defaultName()
{
    return QStringLiteral("zorbidud-%1").arg(getuid());
}

LocalInstanceLink::LocalInstanceLink(const QString &name, int handOverMs, QObject *parent)
    : InstanceLink(parent),
      m_socketPath(QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(name)),
      m_handOverMs(handOverMs)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.setListenBacklogSize(Backlog);
    m_server.setMaxPendingConnections(Backlog);
    connect(&m_server, &QLocalServer::newConnection, this, &LocalInstanceLink::acceptConnections);
}

LocalInstanceLink::~LocalInstanceLink()
{
    m_server.close();  // the socket goes before the lock, so no later copy finds a lock without a socket
}

bool LocalInstanceLink::holdRunLock()
{
    if (m_runLock || m_laterCopy)
        return !m_laterCopy;
    // The lock is held for as long as this copy runs. A lock left by a copy that no longer
    // runs is taken over; one held by a live copy, even a stopped or busy one, never is.
    auto lock = std::make_unique<QLockFile>(m_socketPath + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError) {
        m_laterCopy = true;
        return false;
    }
    // Without a lock (a runtime folder we cannot write) this copy runs alone as before.
    m_runLock = std::move(lock);
    return true;
}

bool LocalInstanceLink::claimFirstCopy()
{
    if (m_listening)
        return true;
    if (!holdRunLock())
        return false;
    // When listening fails this copy still runs, and tries again until it can listen (also
    // after running out of descriptors took its socket away).
    m_listening = std::make_unique<KeepListening>(m_server, m_socketPath);
    m_listening->listen();
    return true;
}

bool LocalInstanceLink::sendToFirstCopy(const QString &commandLine)
{
    const QByteArray text = FileNameToBytes(commandLine);
    if (text.size() > MaxMessageBytes)
        return false;
    const QDeadlineTimer deadline(m_handOverMs);
    // The running copy may still be starting, busy, or have a full backlog: try again
    // until the deadline, as long as nothing was sent.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(int(qBound<qint64>(1, deadline.remainingTime(), qint64(ConnectAttemptMs)))))
            return deliver(socket, text, deadline);
        socket.abort();
        QThread::msleep(quint64(qBound<qint64>(0, deadline.remainingTime(), qint64(RetryPauseMs))));
    }
    return false;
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
    const bool acknowledged = peer->property("acknowledged").toBool();
    if (!acknowledged) {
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
        peer->setProperty("message", peer->read(length));
        peer->setProperty("acknowledged", true);
        peer->write(QByteArray(1, Acknowledgement));
        peer->flush();
    }
    if (peer->bytesAvailable() < 1)
        return;
    // One message per connection: whatever follows its confirmation is not read.
    const bool confirmed = peer->read(1) == QByteArray(1, Confirmation);
    const QString commandLine = FileNameFromBytes(peer->property("message").toByteArray());
    disconnect(peer, nullptr, this, nullptr);
    peer->disconnectFromServer();
    if (!confirmed)
        return;
    // Handled from the event loop, outside the socket's own signal: the handler may run
    // event loops of its own.
    QMetaObject::invokeMethod(this, [this, commandLine] { emit executeRequested(commandLine); }, Qt::QueuedConnection);
}
