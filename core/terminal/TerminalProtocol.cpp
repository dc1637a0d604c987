/*
 * Frames JSON objects with a 4-byte big-endian length prefix and parses them back out of a stream
 * that FrameReader buffers across reads.
 */
#include "core/terminal/TerminalProtocol.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStandardPaths>
#include <QtEndian>

namespace TerminalProtocol {

QString defaultSocketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
        + QStringLiteral("/zorbidud-terminal");
}

QByteArray encodeFrame(const QJsonObject &message)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    // The cap applies to the compact body alone; the prefix adds 4 bytes to it.
    if (body.size() > MaxFrameBytes)
        return {};
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    return frame + body;
}

void FrameReader::feed(const QByteArray &bytes)
{
    if (!m_bad)
        m_buffer.append(bytes);
}

bool FrameReader::take(QJsonObject &message)
{
    if (m_bad || m_buffer.size() < 4)
        return false;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
    // A zero or oversized length marks the stream bad at once, instead of waiting for a body of up
    // to 4 GiB.
    if (length == 0 || length > quint32(MaxFrameBytes)) {
        m_bad = true;
        m_buffer.clear();
        return false;
    }
    if (quint32(m_buffer.size()) < 4 + length)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_buffer.mid(4, int(length)), &error);
    // The frame is dropped before its parse is checked, so the next frame starts the buffer. Any
    // extra bytes are kept for the next take().
    m_buffer.remove(0, int(4 + length));
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        m_bad = true;
        m_buffer.clear();
        return false;
    }
    message = document.object();
    return true;
}

}
