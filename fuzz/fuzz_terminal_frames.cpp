// The terminal's control frames as they arrive on its socket, cut anywhere: the reader hands
// out exactly the JSON objects of the well-formed frames before the first bad one, in order,
// whatever the cuts; after a bad frame it hands out nothing more. Each object written by
// encodeFrame reads back the same.
#include "FuzzInput.h"
#include "core/terminal/TerminalProtocol.h"

#include <QJsonDocument>
#include <QList>
#include <QtEndian>

namespace {

// Every message a reader hands out when `stream` arrives in pieces cut at `cuts`.
QList<QJsonObject> readAll(const QByteArray &stream, const QByteArray &cuts, bool &bad)
{
    TerminalProtocol::FrameReader reader;
    QList<QJsonObject> messages;
    qsizetype at = 0;
    for (qsizetype i = 0; at < stream.size(); ++i) {
        const qsizetype piece = i < cuts.size() ? qsizetype(uchar(cuts.at(i))) + 1 : stream.size() - at;
        reader.feed(stream.mid(at, piece));
        at += piece;
        QJsonObject message;
        while (reader.take(message))
            messages << message;
    }
    bad = reader.isBad();
    return messages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    // The stream: raw bytes, or (with a leading '#') the fuzzer's texts as frame bodies.
    QByteArray stream = input.bytes(0);
    if (stream.startsWith('#')) {
        stream.clear();
        for (const QByteArray &body : input.bytes(0).mid(1).split('#')) {
            QByteArray header(4, '\0');
            qToBigEndian<quint32>(quint32(body.size()), header.data());
            stream += header + body;
        }
    }
    bool badInPieces = false;
    bool badWhole = false;
    const QList<QJsonObject> inPieces = readAll(stream, input.bytes(1), badInPieces);
    const QList<QJsonObject> whole = readAll(stream, QByteArray(), badWhole);
    FUZZ_CHECK(inPieces == whole && badInPieces == badWhole);

    // What the reader gave back, written again, is read back the same.
    QByteArray written;
    for (const QJsonObject &message : whole) {
        const QByteArray frame = TerminalProtocol::encodeFrame(message);
        FUZZ_CHECK(!frame.isEmpty() && frame.size() <= 4 + TerminalProtocol::MaxFrameBytes);
        written += frame;
    }
    bool badAgain = false;
    FUZZ_CHECK(readAll(written, input.bytes(1), badAgain) == whole && !badAgain);
    return 0;
}
