#pragma once
#include <QJsonObject>
#include <QLocalServer>
#include <QObject>

class StreamServer;
class TorrentEngine;

// The terminal's user-only control socket: framed JSON requests from the client
// (ping, add, status, remove, files, quit), answered in order on each connection.
class ControlServer : public QObject
{
    Q_OBJECT
public:
    ControlServer(TorrentEngine *engine, StreamServer *streams, QObject *parent = nullptr);

    // Listens at `path`, replacing a dead socket left there.
    bool listen(const QString &path, QString *error);
    // What the terminal answers to one request.
    QJsonObject answer(const QJsonObject &request);

signals:
    // The client asked the terminal to end.
    void quitRequested();

private:
    void acceptConnections();

    TorrentEngine *m_engine;
    StreamServer *m_streams;
    QLocalServer m_server;
};
