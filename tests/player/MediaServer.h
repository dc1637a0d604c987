#pragma once
#include <QByteArray>
#include <QHash>
#include <QTcpServer>

// A small HTTP/1.1 server on 127.0.0.1 for the player tests: serves media from memory
// with Range support, can slow its sending down and cut the first transfer of a media
// short, and counts the requests per path.
class MediaServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit MediaServer(QObject *parent = nullptr);

    // Serves `body` under `path` (e.g. "/clip.mp4").
    void addMedia(const QString &path, const QByteArray &body);
    // Sends at most this many bytes per second per connection (0: as fast as possible).
    void setThrottle(int bytesPerSecond) { m_throttle = bytesPerSecond; }
    // Closes the first transfer of `path` after `bytes` bytes of body.
    void cutFirstTransfer(const QString &path, qint64 bytes) { m_cuts.insert(path, bytes); }

    QString url(const QString &path) const;
    int requests(const QString &path) const { return m_requests.value(path); }
    // The Range header of the last request of `path`.
    QByteArray lastRange(const QString &path) const { return m_ranges.value(path); }

signals:
    // A transfer cut short by cutFirstTransfer() is about to close.
    void transferCut(const QString &path);

private:
    void serve(class QTcpSocket *socket);

    QHash<QString, QByteArray> m_media;
    QHash<QString, int> m_requests;
    QHash<QString, QByteArray> m_ranges;
    QHash<QString, qint64> m_cuts;
    int m_throttle = 0;
};
