#include "core/addresses/QvodAddress.h"
#include "core/terminal/TerminalProtocol.h"

#include <QJsonArray>
#include <QtEndian>
#include <QtTest>

namespace {
// Forty hex characters in mixed case. Accepted rows expect its lower-case form as infoHash, and
// refused rows cut it to 39 characters, add one, or end it with 'g'.
const QString Hash = QStringLiteral("0123456789abcdef0123456789ABCDEF01234567");

// Builds a frame by hand, so bodies that encodeFrame would never write (not JSON, not an object)
// can reach the reader. For example, "hello" becomes 00 00 00 05 followed by the five body bytes.
QByteArray rawFrame(const QByteArray &body)
{
    // Room for the 4-byte length prefix; qToBigEndian overwrites all four bytes in place.
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    return frame + body;
}
}

class TestTerminalProtocol : public QObject
{
    Q_OBJECT
private slots:
    void acceptedAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("fileName");
        // The shape is size|hash|name| with a closing bar. The name is expected back unchanged,
        // spaces, non-ASCII text and single dots included.
        QTest::newRow("plain") << "qvod://1048576|" + Hash + "|01.mp4|" << qint64(1048576) << "01.mp4";
        QTest::newRow("upper-case scheme") << "QVOD://7|" + Hash + "|a b.rmvb|" << qint64(7) << "a b.rmvb";
        QTest::newRow("chinese name") << "qvod://12|" + Hash + QString::fromUtf8("|大话西游01.rmvb|")
                                      << qint64(12) << QString::fromUtf8("大话西游01.rmvb");
        QTest::newRow("single dots") << "qvod://5|" + Hash + "|v.1.x.mp4|" << qint64(5) << "v.1.x.mp4";
    }
    void acceptedAddresses()
    {
        QFETCH(QString, text);
        QFETCH(qint64, size);
        QFETCH(QString, fileName);
        const QvodAddress address = QvodAddress::parse(text);
        QVERIFY2(address.valid, qPrintable(address.error));
        QCOMPARE(address.size, size);
        // Hash is half upper-case, so this expects the parser to lower-case the info hash and
        // store it as Latin-1 bytes.
        QCOMPARE(address.infoHash, Hash.toLower().toLatin1());
        QCOMPARE(address.fileName, fileName);
        QCOMPARE(address.text, text);
        // Every address that parses must also pass the quick prefix check.
        QVERIFY(QvodAddress::looksLikeQvod(text));
    }

    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("text");
        const QString h = Hash;
        QTest::newRow("not qvod") << "http://x/" + h;
        QTest::newRow("hash too short") << "qvod://10|" + h.left(39) + "|a.mp4|";
        QTest::newRow("hash too long") << "qvod://10|" + h + "0|a.mp4|";
        QTest::newRow("hash not hex") << "qvod://10|" + h.left(39) + "g|a.mp4|";
        // Size must be plain digits, above zero and within qint64: "1e6", "+5", "-5", "0", empty
        // and a twenty-digit number are all refused.
        QTest::newRow("size not a number") << "qvod://1e6|" + h + "|a.mp4|";
        QTest::newRow("size negative") << "qvod://-5|" + h + "|a.mp4|";
        QTest::newRow("size zero") << "qvod://0|" + h + "|a.mp4|";
        QTest::newRow("size with plus") << "qvod://+5|" + h + "|a.mp4|";
        QTest::newRow("size overflows") << "qvod://99999999999999999999|" + h + "|a.mp4|";
        QTest::newRow("size empty") << "qvod://|" + h + "|a.mp4|";
        // Exactly three pieces, each closed by a bar: a missing last bar, a fourth piece or text
        // after the last bar is refused.
        QTest::newRow("no trailing bar") << "qvod://10|" + h + "|a.mp4";
        QTest::newRow("extra piece") << "qvod://10|" + h + "|a.mp4|x|";
        QTest::newRow("text after last bar") << "qvod://10|" + h + "|a.mp4|x";
        QTest::newRow("no name") << "qvod://10|" + h + "||";
        QTest::newRow("only scheme") << "qvod://";
        // Names are refused with '/' or '\', as "..", with ".." anywhere inside, or with NUL or
        // newline characters.
        QTest::newRow("slash in name") << "qvod://10|" + h + "|sub/a.mp4|";
        QTest::newRow("backslash in name") << "qvod://10|" + h + "|..\\a.mp4|";
        QTest::newRow("parent in name") << "qvod://10|" + h + "|..|";
        QTest::newRow("dots inside name") << "qvod://10|" + h + "|a..mp4|";
        QTest::newRow("NUL in name") << "qvod://10|" + h + "|a" + QChar(0) + ".mp4|";
        QTest::newRow("newline in name") << "qvod://10|" + h + "|a\n.mp4|";
    }
    void refusedAddresses()
    {
        QFETCH(QString, text);
        const QvodAddress address = QvodAddress::parse(text);
        QVERIFY(!address.valid);
        QVERIFY(!address.error.isEmpty());
        QCOMPARE(address.text, text);
        // A refused parse must leave no partial hash or name behind for a caller to use.
        QVERIFY(address.infoHash.isEmpty());
        QVERIFY(address.fileName.isEmpty());
    }

    void onlyQvodTextLooksLikeQvod()
    {
        QVERIFY(QvodAddress::looksLikeQvod(QStringLiteral("Qvod://garbage")));
        QVERIFY(!QvodAddress::looksLikeQvod(QStringLiteral(" qvod://1|x|y|")));
        QVERIFY(!QvodAddress::looksLikeQvod(QStringLiteral("qvod:/1|x|y|")));
        QVERIFY(!QvodAddress::looksLikeQvod(QStringLiteral("/home/a/qvod://x")));
    }

    // Messages survive encoding and arrive whole however the bytes are cut up on the way.
    void framesReassembleFromAnySplit()
    {
        QJsonObject first{{"cmd", "add"}, {"address", "qvod://1|" + Hash + QString::fromUtf8("|集.mp4|")}};
        QJsonObject second{{"ok", true}, {"files", QJsonArray{1, 2, 3}}};
        const QByteArray stream = TerminalProtocol::encodeFrame(first) + TerminalProtocol::encodeFrame(second);
        // Chunks of 1, 3 (less than the prefix), exactly 4, 5, 17 and the whole stream at once.
        // take is drained after every feed, because one feed can complete zero, one or two frames.
        for (int chunk : {1, 3, 4, 5, 17, int(stream.size())}) {
            TerminalProtocol::FrameReader reader;
            QList<QJsonObject> got;
            for (int at = 0; at < stream.size(); at += chunk) {
                reader.feed(stream.mid(at, chunk));
                QJsonObject message;
                while (reader.take(message))
                    got.append(message);
            }
            QVERIFY(!reader.isBad());
            QCOMPARE(got.size(), 2);
            QCOMPARE(got.at(0), first);
            QCOMPARE(got.at(1), second);
        }
    }

    void partialFrameIsNotAMessageYet()
    {
        const QByteArray frame = TerminalProtocol::encodeFrame({{"cmd", "ping"}});
        TerminalProtocol::FrameReader reader;
        // All but the last byte: take must say "not yet" without spoiling the stream; the final
        // byte completes the frame.
        reader.feed(frame.left(frame.size() - 1));
        QJsonObject message;
        QVERIFY(!reader.take(message));
        QVERIFY(!reader.isBad());
        reader.feed(frame.right(1));
        QVERIFY(reader.take(message));
        QCOMPARE(message.value("cmd").toString(), QStringLiteral("ping"));
    }

    void badFramesSpoilTheStream_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray oversize(4, '\0');
        // One byte over the cap is refused from the prefix alone, before any body arrives.
        qToBigEndian<quint32>(quint32(TerminalProtocol::MaxFrameBytes + 1), oversize.data());
        QTest::newRow("length over the cap, body never sent") << oversize;
        QTest::newRow("huge length") << QByteArray("\xff\xff\xff\xff", 4);
        // A zero length leaves an empty body, which is not a JSON object.
        QTest::newRow("zero length") << QByteArray(4, '\0');
        QTest::newRow("not json") << rawFrame("hello");
        // Valid JSON that is not an object spoils the stream too.
        QTest::newRow("json array") << rawFrame("[1,2]");
        // The ping may still be taken first; the broken frame after it must then mark the reader
        // bad.
        QTest::newRow("good then garbage") << TerminalProtocol::encodeFrame({{"cmd", "ping"}}) + rawFrame("{x");
    }
    void badFramesSpoilTheStream()
    {
        QFETCH(QByteArray, bytes);
        TerminalProtocol::FrameReader reader;
        reader.feed(bytes);
        QJsonObject message;
        // Drains whatever good frames come before the bad one; only the final state matters here.
        while (reader.take(message)) {
        }
        QVERIFY(reader.isBad());
        // Nothing is taken once the stream went bad, even a valid frame after it.
        reader.feed(TerminalProtocol::encodeFrame({{"cmd", "ping"}}));
        QVERIFY(!reader.take(message));
    }

    void capIsExactAndEncodeRefusesBeyondIt()
    {
        // {"k":"xxx..."} is 8 bytes of framing around the text.
        const QJsonObject atCap{{"k", QString(TerminalProtocol::MaxFrameBytes - 8, u'x')}};
        // The body is 8 + (MaxFrameBytes - 8) = MaxFrameBytes bytes, so the frame is exactly the
        // cap plus the 4-byte prefix. This only holds if encodeFrame writes compact JSON.
        const QByteArray frame = TerminalProtocol::encodeFrame(atCap);
        QCOMPARE(frame.size(), TerminalProtocol::MaxFrameBytes + 4);
        TerminalProtocol::FrameReader reader;
        reader.feed(frame);
        QJsonObject message;
        QVERIFY(reader.take(message));
        QCOMPARE(message, atCap);
        // A body over the cap makes encodeFrame return an empty array rather than a frame the
        // reader would refuse.
        QVERIFY(TerminalProtocol::encodeFrame({{"k", QString(TerminalProtocol::MaxFrameBytes, u'x')}}).isEmpty());
    }

    void defaultSocketIsInTheRuntimeFolder()
    {
        // Expected path: the runtime folder followed by "/zorbidud-terminal".
        QVERIFY(TerminalProtocol::defaultSocketPath().endsWith(QStringLiteral("/zorbidud-terminal")));
        QVERIFY(TerminalProtocol::defaultSocketPath().startsWith(
            QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
    }
};

QTEST_APPLESS_MAIN(TestTerminalProtocol)
#include "test_terminal_protocol.moc"
