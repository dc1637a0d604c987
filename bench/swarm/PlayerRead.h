#pragma once
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// Reads a media stream the way a player does: as fast as the bytes come, starting to play
// once 2 s of media are in and then going on at the media's bit rate; when the play position
// catches up with what arrived it stalls until 1 s more is in. It counts the stalls and keeps
// a hash of every byte, to compare with the seed's file.
class PlayerRead : public QObject
{
    Q_OBJECT
public:
    PlayerRead(qint64 bytesPerSecond, qint64 mediaSize, QObject *parent = nullptr);

    // Asks for the media from `offset` on over `socket` (connected to the terminal's stream
    // server, which it takes over) with the path of the stream address; `clock` started at the click.
    void start(QTcpSocket *socket, const QByteArray &path, qint64 offset, const QElapsedTimer &clock);
    // Stops taking bytes (the player paused with its buffer full) or takes them again.
    void setPaused(bool paused);

    double firstMediaSeconds() const { return m_firstMediaSeconds; } // click to 2 s of media in; -1 not yet
    double stallSeconds() const { return m_stallSeconds; }
    int stalls() const { return m_stalls; }
    // Each stall: seconds since the click it began, media seconds played by then, and how long it lasted.
    struct Stall {
        double at;
        double mediaSeconds;
        double lasted;
    };
    const QList<Stall> &stallList() const { return m_stallList; }
    qint64 received() const { return m_received; }
    // Seconds of media in hand ahead of the play position.
    double heldSeconds() const { return (m_received - m_playhead) / double(m_rate); }
    bool finished() const { return m_finished; }
    QString failure() const { return m_failure; }
    QByteArray hash() const { return m_hash.result(); }
    // Seconds since the click when `bytes` past the start offset had arrived; -1 not yet.
    double secondsWhenReceived(qint64 bytes) const;

signals:
    void ended();

private:
    void read();
    void tick();
    void end(const QString &failure);

    qint64 m_rate;
    qint64 m_size;
    qint64 m_offset = 0;
    QTcpSocket *m_socket = nullptr;
    QElapsedTimer m_clock;
    QTimer m_ticker;
    QByteArray m_head;
    bool m_inBody = false;
    bool m_paused = false;
    qint64 m_received = 0;          // body bytes so far
    double m_playhead = 0;          // bytes past the start offset that have played
    double m_lastTick = 0;
    bool m_playing = false;
    double m_stallStart = -1;
    double m_firstMediaSeconds = -1;
    double m_stallSeconds = 0;
    int m_stalls = 0;
    QList<Stall> m_stallList;
    bool m_finished = false;
    QString m_failure;
    QCryptographicHash m_hash{QCryptographicHash::Sha1};
    QList<QPair<qint64, double>> m_arrivals; // (bytes, seconds) as they came in
};
