#pragma once
#include "platform/InstanceLink.h"

#include <QLocalServer>

class QLocalSocket;

// The link between copies over a local socket in the user's runtime folder, reachable
// only by the same user. Each later copy opens one connection, sends one framed
// command line (a 4-byte big-endian length, then UTF-8) and waits for a one-byte
// acknowledgement; a message over the size cap, cut short or not UTF-8 is dropped.
class LocalInstanceLink : public InstanceLink
{
    Q_OBJECT
public:
    // The largest command line the running copy accepts, in UTF-8 bytes.
    static constexpr int MaxMessageBytes = 64 * 1024;

    // The socket's file name for this user, in the runtime folder.
    static QString defaultName();

    // name: the socket's file name in the runtime folder (tests give their own).
    explicit LocalInstanceLink(const QString &name = defaultName(), QObject *parent = nullptr);

    // Becomes the running copy unless another one answers on the socket; true for the first copy.
    bool claimFirstCopy() override;
    // Hands a command line to the running copy and waits a bounded time for its acknowledgement.
    bool sendToFirstCopy(const QString &commandLine) override;

private:
    bool connectToFirstCopy(QLocalSocket &socket) const;
    void acceptConnections();
    void readMessage(QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer m_server;
};
