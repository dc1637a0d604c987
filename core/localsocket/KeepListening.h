#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

class QLocalServer;

// Keeps a local server listening at its path. When an accept fails for want of descriptors
// (EMFILE), QLocalServer closes and removes its socket for good, without a signal, and still
// calls itself listening; every later client would find nobody. This listens again as soon
// as descriptors are free. Only for a server that owns its path (it replaces the socket file).
class KeepListening : public QObject
{
    Q_OBJECT
public:
    // How soon a lost socket comes back, at the latest.
    static constexpr int CheckIntervalMs = 500;

    KeepListening(QLocalServer &server, const QString &path, QObject *parent = nullptr);

    // Listens at the path now, replacing a socket file left there; false when it cannot yet.
    bool listen();

private:
    void check();

    QLocalServer &m_server;
    QString m_path;
    QTimer m_timer;
};
