/*
 * Writes one framed request to a local socket, then keeps reading frames until a whole answer
 * object arrives, the stream turns bad or the answer deadline passes.
 */
#include "core/localsocket/TerminalRequest.h"

#include "core/terminal/TerminalProtocol.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace TerminalProtocol {

QJsonObject ask(const QString &socketPath, const QJsonObject &request, int connectMs, int answerMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    const QByteArray frame = encodeFrame(request);
    if (frame.isEmpty() || !socket.waitForConnected(connectMs))
        return {};
    socket.write(frame);
    socket.flush();
    const QDeadlineTimer deadline(answerMs);
    FrameReader reader;
    QJsonObject answer;
    // A single deadline covers every read, so each wait gets only the time that is left. An answer
    // split over several arrivals loops back to feed more bytes.
    for (;;) {
        reader.feed(socket.readAll());
        if (reader.take(answer))
            return answer;
        if (reader.isBad() || deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
}

}  // namespace TerminalProtocol
