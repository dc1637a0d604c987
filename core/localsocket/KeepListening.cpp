/*
 * A timer started in the constructor runs check() every CheckIntervalMs, and check() listens again
 * once the server has lost its socket.
 */
#include "core/localsocket/KeepListening.h"

#include <QLocalServer>

KeepListening::KeepListening(QLocalServer &server, const QString &path, QObject *parent)
    : QObject(parent), m_server(server), m_path(path)
{
    m_timer.setInterval(CheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &KeepListening::check);
    m_timer.start();
}

bool KeepListening::listen()
{
    // Closing the server and removing a leftover socket file first lets listen() take a path that
    // is already in use.
    m_server.close();
    QLocalServer::removeServer(m_path);
    return m_server.listen(m_path);
}

void KeepListening::check()
{
    if (!m_server.isListening() || m_server.socketDescriptor() == -1)
        listen();
}
