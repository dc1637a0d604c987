#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The terminal's control protocol: each message is a 4-byte big-endian length and then that
// many bytes of UTF-8 JSON holding one object.
namespace TerminalProtocol {

// The terminal's program and application name (its lock names it as the lock's holder).
inline const QString ProgramName = QStringLiteral("zorbidud-terminal");

// Longest message body either side accepts.
constexpr int MaxFrameBytes = 64 * 1024;

// The highest rate limit "configure" takes, KB/s (about 1 GB/s): the downloads page offers no more.
constexpr int MaxRateKB = 1024 * 1024;

// Where the terminal of this user listens when no other path is given.
QString defaultSocketPath();

// One message ready to write; empty when the object would exceed the cap.
QByteArray encodeFrame(const QJsonObject &message);

// Collects bytes as they arrive and hands out the complete messages among them. A frame
// over the cap, or one that is not a JSON object, makes the stream bad for good.
class FrameReader
{
public:
    // Adds received bytes.
    void feed(const QByteArray &bytes);
    // Takes the next complete message into `message`; false when none is complete yet.
    bool take(QJsonObject &message);
    // True once the peer sent something that is not a valid frame: drop the connection.
    bool isBad() const { return m_bad; }

private:
    QByteArray m_buffer;
    bool m_bad = false;
};

}
