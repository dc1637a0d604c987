#pragma once
#include "platform/InstanceLink.h"

#include <QLocalServer>
#include <QLockFile>

#include <memory>

class KeepListening;
class QLocalSocket;

// The link between copies over a local socket in the user's runtime folder, reachable
// only by the same user. The running copy holds a lock file beside the socket for as long
// as it runs, so a later copy never takes its place. Each later copy opens one connection,
// sends one framed command line (a 4-byte big-endian length, then the bytes), waits for a
// one-byte acknowledgement and confirms it with one byte; only a confirmed command line is
// handled, so a copy that gave up is never handled behind its back. A message over the
// size cap or cut short is dropped. A connection that stays silent is closed after a few
// seconds, and a socket lost to running out of descriptors comes back once they are free.
class LocalInstanceLink : public InstanceLink
{
    Q_OBJECT
public:
    // The largest command line the running copy accepts, in bytes.
    static constexpr int MaxMessageBytes = 64 * 1024;
    // How long a later copy keeps trying to hand its command line over by default; longer
    // than the running copy's longest blocking fetch.
    static constexpr int DefaultHandOverMs = 12000;

    // The socket's file name for this user, in the runtime folder.
    static QString defaultName();

    // name: the socket's file name in the runtime folder (tests give their own);
    // handOverMs: how long sendToFirstCopy keeps trying.
    explicit LocalInstanceLink(const QString &name = defaultName(), int handOverMs = DefaultHandOverMs,
                               QObject *parent = nullptr);
    ~LocalInstanceLink() override;

    // Takes the running copy's lock unless a live copy holds it; true for the first copy.
    // Needs no application object, so a later copy knows what it is before it builds
    // anything; once a live copy was found, this copy stays a later one.
    bool holdRunLock();
    // Becomes the running copy unless a live copy holds the lock, and starts taking later
    // copies' command lines; true for the first copy. Needs the application object.
    bool claimFirstCopy() override;
    // Hands a command line to the running copy, retrying while it cannot be reached; false
    // when it was not handed over in time (it is then never handled).
    bool sendToFirstCopy(const QString &commandLine) override;

private:
    void acceptConnections();
    void readMessage(QLocalSocket *socket);

    QString m_socketPath;
    int m_handOverMs;
    std::unique_ptr<QLockFile> m_runLock;
    bool m_laterCopy = false;
    QLocalServer m_server;
    std::unique_ptr<KeepListening> m_listening;
};
