#pragma once
#include "site/Tracker.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// The demo portal's tracker, served on one address of this machine: loopback, or the swarm's
// bridge when the viewers sit in network namespaces of their own and reach it from there.
class SwarmTracker : public QObject
{
public:
    explicit SwarmTracker(int intervalSeconds, QObject *parent = nullptr);

    // Listens on a free port of `address`; false when it cannot.
    bool listen(const QHostAddress &address);
    // The announce address the terminals are given.
    QString announceUrl() const;

private:
    void answer(QTcpSocket *socket, const QByteArray &received);

    Tracker m_tracker;
    QTcpServer m_server;
};
