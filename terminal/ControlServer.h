#pragma once
#include <QJsonObject>
#include <QLocalServer>
#include <QObject>
#include <memory>

class KeepListening;
class StreamServer;
class TorrentEngine;

// The terminal's user-only control socket: framed JSON requests from the client
// (ping, add, status, remove, files, configure, quit), answered in order on each connection;
// "files" comes in pages that each fit a frame (ask again "from" the "next" it gives);
// "status" of a media may carry what the player holds ("held", in seconds);
// "configure" changes the rate limits, the seeding of complete media and the download
// folder while it runs, and "status" without an address tells them. A
// connection silent for a few seconds is closed, and a socket lost to running out of
// descriptors comes back once they are free.
class ControlServer : public QObject
{
    Q_OBJECT
public:
    // How long a connection may stay silent before it is closed.
    static constexpr int IdleTimeoutMs = 5000;
    // The most media the terminal holds unless told otherwise; an add past it is refused with the reason.
    static constexpr int DefaultMaxMedia = 1000;

    // `streams` null: a seeding terminal, which takes no media to stream.
    ControlServer(TorrentEngine *engine, StreamServer *streams, int maxMedia = DefaultMaxMedia, QObject *parent = nullptr);
    ~ControlServer() override;

    // Listens at `path`, replacing a dead socket left there.
    bool listen(const QString &path, QString *error);
    // What the terminal answers to one request.
    QJsonObject answer(const QJsonObject &request);

signals:
    // The client asked the terminal to end.
    void quitRequested();

private:
    void acceptConnections();
    // Applies what a "configure" request changes; its answer is the terminal's status.
    QJsonObject configure(const QJsonObject &request);
    // The terminal's own status: its limits, seeding rule, download folder and number of media.
    QJsonObject terminalStatus() const;
    // The "files" reply: one frame's worth of media from index `from` on, and where the next page starts.
    QJsonObject filesFrom(int from);

    TorrentEngine *m_engine;
    StreamServer *m_streams;
    int m_maxMedia;
    QLocalServer m_server;
    std::unique_ptr<KeepListening> m_listening;
};
