// The terminal against the real demo portal (its tracker and its seeder): a media added over
// the control socket is fetched, streamed with byte ranges and kept byte for byte.
#include "TerminalKit.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLocalSocket>
#include <QTcpSocket>
#include <QThread>
#include <QScopeGuard>
#include <QUrl>
#include <QtTest>

#include <csignal>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QString Clip = QStringLiteral("t103e01.mp4");
constexpr int ClipSize = 3 * 1024 * 1024 + 123;
}

class TestTerminalStream : public QObject
{
    Q_OBJECT
private slots:
    void fetchesStreamsAndKeepsTheMedia()
    {
        SeededPortal portal({{Clip, ClipSize}});
        QVERIFY(portal.isReady());
        QVERIFY(portal.waitForSeeder());
        // The portal offers the episode as a qvod:// address.
        const QByteArray next = portal.get(QStringLiteral("h.asp?id=103&v=0&v1=0"));
        QVERIFY2(next.endsWith("$" + portal.address(Clip).toUtf8()), next.constData());
        const QString address = portal.address(Clip);

        // Slow enough that the middle of the file is not there yet when the player seeks to it.
        TerminalProcess terminal(portal.trackerUrl(), {"--max-download", "600"});
        QVERIFY(terminal.isReady());
        const QJsonObject added = terminal.add(address);
        QVERIFY2(added.value("ok").toBool(), qPrintable(added.value("error").toString()));
        const QString stream = added.value("stream").toString();
        QCOMPARE(added.value("path").toString(), terminal.downloadDir() + "/" + Clip);
        QVERIFY(stream.startsWith("http://127.0.0.1:"));
        QVERIFY(stream.endsWith(address.section(u'|', 1, 1)));
        // Adding again answers the same.
        QCOMPARE(terminal.add(address, "preload"), added);

        // A read in the middle, started before that region is downloaded, is served right.
        const qint64 middle = ClipSize / 2;
        const QJsonObject before = terminal.status(address);
        QVERIFY2(before.value("progress").toInt() < 400, qPrintable(QString::number(before.value("progress").toInt())));
        QElapsedTimer clock;
        clock.start();
        const RawReply part = RawGet(stream, "Range: bytes=" + QByteArray::number(middle) + "-" + QByteArray::number(middle + 99999) + "\r\n");
        const qint64 seekMs = clock.elapsed();
        QCOMPARE(part.status, 206);
        QVERIFY(part.head.contains("Content-Range: bytes " + QByteArray::number(middle) + "-" + QByteArray::number(middle + 99999) + "/" + QByteArray::number(ClipSize)));
        QCOMPARE(part.body, portal.bytes(Clip).mid(middle, 100000));
        const QJsonObject after = terminal.status(address);
        QVERIFY2(after.value("progress").toInt() < 1000, "the whole file was there before the read: no proof");
        qInfo() << "read in the middle answered after" << seekMs << "ms at progress" << after.value("progress").toInt();

        // The states pass in order up to complete; the rate and peers show while downloading.
        const QStringList order = {"metadata", "connecting", "downloading", "complete"};
        int reached = 0;
        bool sawRate = false;
        const QDeadlineTimer deadline(30000);
        while (reached < order.indexOf("complete") && !deadline.hasExpired()) {
            const QJsonObject status = terminal.status(address);
            QVERIFY(status.value("ok").toBool());
            const int index = order.indexOf(status.value("state").toString());
            QVERIFY2(index >= reached || (index == order.indexOf("connecting") && reached == 2),
                     qPrintable(status.value("state").toString()));
            reached = qMax(reached, index);
            if (status.value("state") == "downloading")
                sawRate = sawRate || (status.value("rate").toInt() > 0 && status.value("peers").toInt() > 0);
            QThread::msleep(100);
        }
        QCOMPARE(order.at(reached), QString("complete"));
        QVERIFY(sawRate);
        const QJsonObject done = terminal.status(address);
        QCOMPARE(done.value("progress").toInt(), 1000);
        QCOMPARE(done.value("waiting").toBool(), false);

        // The file is the portal's, byte for byte, and the whole stream is too.
        QFile file(terminal.downloadDir() + "/" + Clip);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == portal.bytes(Clip));
        const RawReply whole = RawGet(stream);
        QCOMPARE(whole.status, 200);
        QVERIFY(whole.head.contains("Accept-Ranges: bytes"));
        QVERIFY(whole.body == portal.bytes(Clip));

        const QJsonArray files = terminal.call({{"cmd", "files"}}).value("files").toArray();
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.at(0).toObject().value("address").toString(), address);
        QCOMPARE(files.at(0).toObject().value("progress").toInt(), 1000);
    }

    // A player that starts reading gets its first seconds before the rest of the media: when
    // its first 512 KiB are readable, little more than that has come (the pieces then in
    // flight). It took 864 KiB when the start's priorities did not hold and the first bytes
    // read at once made the whole media as urgent as the next piece. With --log-pieces, the
    // terminal's log shows the read's wait and the first piece's way from the portal's seeder.
    void aStartFetchesWhatThePlayerReadsFirst()
    {
        const QString clip = QStringLiteral("t104e01.mp4");
        constexpr int Size = 4 * 1024 * 1024;
        SeededPortal portal({{clip, Size}});
        QVERIFY(portal.waitForSeeder());
        // Slow enough that the order of the pieces shows; the pieces in flight are about a second's.
        TerminalProcess terminal(portal.trackerUrl(), {"--max-download", "128", "--log-pieces"});
        QVERIFY(terminal.isReady());
        const QJsonObject added = terminal.add(portal.address(clip));
        QVERIFY(added.value("ok").toBool());
        constexpr int First = 512 * 1024;
        const RawReply start = RawGet(added.value("stream").toString(), "Range: bytes=0-" + QByteArray::number(First - 1) + "\r\n");
        const double downloaded = terminal.status(portal.address(clip)).value("downloaded").toDouble();
        QCOMPARE(start.status, 206);
        QVERIFY(start.body == portal.bytes(clip).left(First));
        qInfo() << "the first 512 KiB readable with" << downloaded / 1024 << "KiB in";
        QVERIFY2(downloaded <= 1.5 * First, qPrintable(QStringLiteral("%1 KiB had come").arg(downloaded / 1024)));

        QFile log(terminal.stateDir() + QStringLiteral("/terminal.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray lines = log.readAll();
        const QByteArray hash = portal.address(clip).section(u'|', 1, 1).toLatin1();
        for (const QByteArray &line : {hash + " a read waits at piece 0\n", hash + " asked piece 0 block 0 of 127.0.0.1:",
                                       hash + " got piece 0 block 0 from 127.0.0.1:", hash + " piece 0 in\n"})
            QVERIFY2(lines.contains(line), line.constData());
    }

    // A player that read the first MiB and stopped: its viewer fetches the next 30 s of media
    // (7.5 MiB at 2 Mbit/s) and no more while the player may still read; the rest comes once
    // nothing was read for 10 s, also when the terminal started again meanwhile.
    void aViewerFetchesAheadOfItsPlayerThenTheRest_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("its player stops reading") << false;
        QTest::newRow("the terminal starts again") << true;
    }

    void aViewerFetchesAheadOfItsPlayerThenTheRest()
    {
        QFETCH(bool, restart);
        const QString clip = QStringLiteral("t105e01.mp4");
        constexpr int Size = 24 * 1024 * 1024;
        constexpr qint64 Window = 30 * 256 * 1024;
        SeededPortal portal({{clip, Size}});
        QVERIFY(portal.waitForSeeder());
        const QString address = portal.address(clip);
        TerminalProcess terminal(portal.trackerUrl());
        QVERIFY(terminal.isReady());
        const QJsonObject added = terminal.add(address);
        QVERIFY(added.value("ok").toBool());
        constexpr int Read = 1024 * 1024;
        const RawReply start = RawGet(added.value("stream").toString(), "Range: bytes=0-" + QByteArray::number(Read - 1) + "\r\n");
        QCOMPARE(start.status, 206);
        QVERIFY(start.body == portal.bytes(clip).left(Read));

        // The download stands still a little past the window, well before the media's end.
        QElapsedTimer sinceRead;
        sinceRead.start();
        qint64 held = -1;
        int steady = 0;
        while (steady < 3 && sinceRead.elapsed() < 8000) { // the same for 1.5 s: nothing arrives any more
            QThread::msleep(500);
            const qint64 downloaded = qint64(terminal.status(address).value("downloaded").toDouble());
            steady = downloaded == held ? steady + 1 : 0;
            held = downloaded;
        }
        QCOMPARE(steady, 3);
        QVERIFY2(held >= Window && held <= Read + Window + 1024 * 1024, qPrintable(QString::number(held)));
        QCOMPARE(terminal.status(address).value("state").toString(), QStringLiteral("downloading"));

        if (restart) {
            QVERIFY(terminal.call({{"cmd", "quit"}}).value("ok").toBool());
            QVERIFY(terminal.process().waitForFinished(10000));
            QVERIFY(terminal.start());
            sinceRead.restart();
        }
        QVERIFY(terminal.waitForState(address, "complete", 25000));
        // Not before the player had read nothing for 10 s.
        QVERIFY2(sinceRead.elapsed() >= 9000, qPrintable(QString::number(sinceRead.elapsed())));
        QFile file(terminal.downloadDir() + '/' + clip);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == portal.bytes(clip));
    }

    // A player's two reads of one media at once, as mpv reads an mp4: its stream from the start
    // and, meanwhile, a look at the media's end. Each gets its bytes, and the stream goes on
    // past where its fetch window ended when it started (a read whose pieces the other read
    // took away would wait for good: the rest of the media comes only once nothing is read).
    void twoReadsOfOneMediaAtOnce()
    {
        const QString clip = QStringLiteral("t106e01.mp4");
        constexpr int Size = 24 * 1024 * 1024;
        constexpr int MiB = 1024 * 1024;
        SeededPortal portal({{clip, Size}});
        QVERIFY(portal.waitForSeeder());
        const QString address = portal.address(clip);
        // Slow enough that the media's end is not there when the player looks at it.
        TerminalProcess terminal(portal.trackerUrl(), {"--max-download", "1500"});
        QVERIFY(terminal.isReady());
        const QJsonObject added = terminal.add(address);
        QVERIFY(added.value("ok").toBool());
        const QUrl stream(added.value("stream").toString());

        QTcpSocket player;
        player.connectToHost(QStringLiteral("127.0.0.1"), quint16(stream.port()));
        QVERIFY(player.waitForConnected(2000));
        player.write("GET " + stream.path().toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(stream.port())
                     + "\r\nRange: bytes=0-\r\n\r\n");
        QByteArray received;
        const auto readUntil = [&](qint64 bodyBytes) {
            const QDeadlineTimer deadline(30000);
            while (received.size() - received.indexOf("\r\n\r\n") - 4 < bodyBytes || received.indexOf("\r\n\r\n") < 0) {
                if (deadline.hasExpired() || !player.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                    return false;
                received += player.readAll();
            }
            return true;
        };
        QVERIFY(readUntil(MiB));
        QVERIFY(terminal.status(address).value("progress").toInt() < 500);

        const RawReply end = RawGet(stream.toString(), "Range: bytes=" + QByteArray::number(Size - MiB) + "-\r\n");
        QCOMPARE(end.status, 206);
        QVERIFY(end.body == portal.bytes(clip).right(MiB));

        // The stream goes on past 7.5 MiB, where its window ended at its start.
        QVERIFY(readUntil(10 * MiB));
        const QByteArray body = received.mid(received.indexOf("\r\n\r\n") + 4);
        QVERIFY(body == portal.bytes(clip).left(body.size()));
    }

    // Only this machine's names, the run's token and a known media reach the bytes.
    void streamRefusesStrangers()
    {
        SeededPortal portal({{Clip, 40000}});
        QVERIFY(portal.waitForSeeder());
        TerminalProcess terminal(portal.trackerUrl());
        const QString stream = terminal.add(portal.address(Clip)).value("stream").toString();
        QVERIFY(terminal.waitForState(portal.address(Clip), "complete"));
        const QString port = QUrl(stream).authority();
        const QString token = stream.section(u'/', 3, 3);
        const QString hash = stream.section(u'/', 4, 4);
        QCOMPARE(token.size(), 32);

        struct Case { const char *name; QString url; QByteArray host; QByteArray headers; int status; };
        const QList<Case> cases = {
            {"own name", stream, {}, {}, 200},
            {"localhost", stream, "localhost:" + QByteArray::number(QUrl(stream).port()), {}, 200},
            {"foreign host", stream, "evil.example:" + QByteArray::number(QUrl(stream).port()), {}, 403},
            {"loopback name, other port", stream, "127.0.0.1:1", {}, 403},
            {"wrong token", "http://" + port + "/" + QString(32, u'0') + "/" + hash, {}, {}, 404},
            {"no token", "http://" + port + "/" + hash, {}, {}, 404},
            {"unknown media", "http://" + port + "/" + token + "/" + QString(40, u'a'), {}, {}, 404},
            {"upper-case hash", "http://" + port + "/" + token + "/" + hash.toUpper(), {}, {}, 404},
            {"range past the end", stream, {}, "Range: bytes=40000-\r\n", 416},
            {"tail range", stream, {}, "Range: bytes=-10\r\n", 206},
        };
        for (const Case &c : cases) {
            const RawReply reply = RawGet(c.url, c.headers, c.host);
            QVERIFY2(reply.status == c.status, qPrintable(QString("%1: %2").arg(c.name).arg(reply.status)));
            if (c.status != 200 && c.status != 206)
                QVERIFY2(!reply.body.contains(portal.bytes(Clip).left(16)), c.name);
        }
        QCOMPARE(RawGet(stream, "Range: bytes=-10\r\n").body, portal.bytes(Clip).right(10));
    }

    // Another user of the machine (uid nobody when the test runs as root) keeps 200
    // connections to the stream server open, sending nothing or a request without the token a
    // byte at a time, and opens them again when they are closed: the player's requests, which
    // carry the token, are all served.
    void aNeighbourHoldingConnectionsDoesNotStopThePlayer()
    {
        SeededPortal portal({{Clip, 40000}});
        QVERIFY(portal.waitForSeeder());
        TerminalProcess terminal(portal.trackerUrl());
        const QString stream = terminal.add(portal.address(Clip)).value("stream").toString();
        QVERIFY(terminal.waitForState(portal.address(Clip), "complete"));

        sockaddr_in server {};
        server.sin_family = AF_INET;
        server.sin_port = htons(quint16(QUrl(stream).port()));
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const pid_t neighbour = ::fork();
        if (neighbour == 0) {
            if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(2);
            int held[200];
            auto open = [&server]() {
                const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
                ::connect(fd, reinterpret_cast<const sockaddr *>(&server), sizeof(server));
                return fd;
            };
            for (int &fd : held)
                fd = open();
            for (int round = 0; round < 300; ++round) {   // 30 s: a byte every 0.1 s, or nothing
                for (int i = 0; i < 200; ++i) {
                    char byte;
                    const bool closed = i % 2 == 0
                        ? ::send(held[i], &"GET /no-token/"[round % 14], 1, MSG_NOSIGNAL) < 0
                        : ::recv(held[i], &byte, 1, MSG_DONTWAIT) == 0;
                    if (closed) {   // closed by the server: at it again
                        ::close(held[i]);
                        held[i] = open();
                    }
                }
                ::usleep(100000);
            }
            ::_exit(0);
        }
        const auto stop = qScopeGuard([neighbour] {
            ::kill(neighbour, SIGKILL);
            ::waitpid(neighbour, nullptr, 0);
        });
        QVERIFY(neighbour > 0);
        QThread::msleep(500);
        QStringList unserved;
        for (int i = 0; i < 40; ++i) {
            QElapsedTimer asked;
            asked.start();
            const RawReply reply = RawGet(stream, "Range: bytes=-10\r\n");
            if (reply.status != 206 || reply.body != portal.bytes(Clip).right(10))
                unserved << QStringLiteral("request %1: status %2, %3 bytes after %4 ms")
                                .arg(i).arg(reply.status).arg(reply.body.size()).arg(asked.elapsed());
            QThread::msleep(50);
        }
        QVERIFY2(unserved.isEmpty(), qPrintable(unserved.join(QStringLiteral("; "))));
        int status = 0;
        QCOMPARE(::waitpid(neighbour, &status, WNOHANG), 0);   // it still holds its connections
    }

    void oneTerminalPerUserAndOrderlyEnds()
    {
        TerminalProcess first{QString()};
        QVERIFY(first.isReady());
        const QJsonObject ping = first.call({{"cmd", "ping"}});
        QVERIFY(ping.value("ok").toBool());
        QCOMPARE(qint64(ping.value("pid").toInt()), first.process().processId());
        QVERIFY(!ping.value("version").toString().isEmpty());

        // A second start on the same socket leaves at once with success; the first still answers.
        QProcess second;
        second.start(QStringLiteral(TERMINAL_PROGRAM), first.arguments());
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.call({{"cmd", "ping"}}).value("pid"), ping.value("pid"));

        // Unknown commands and garbage get a refusal or a closed connection, never a crash.
        QCOMPARE(first.call({{"cmd", "explode"}}).value("ok").toBool(true), false);
        QLocalSocket garbage;
        garbage.connectToServer(first.socketPath());
        QVERIFY(garbage.waitForConnected(2000));
        garbage.write(QByteArray("\x7f\xff\xff\xff", 4) + QByteArray(1000, 'x'));
        QVERIFY(garbage.waitForDisconnected(5000));
        QVERIFY(first.call({{"cmd", "ping"}}).value("ok").toBool());

        // "quit" answers, then the terminal ends in order and lets go of its socket.
        QVERIFY(first.call({{"cmd", "quit"}}).value("ok").toBool());
        QVERIFY(first.process().waitForFinished(10000));
        QCOMPARE(first.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.process().exitCode(), 0);
        QVERIFY(first.call({{"cmd", "ping"}}).isEmpty());

        // SIGTERM ends it the same way, and a new terminal can start right after.
        TerminalProcess third{QString()};
        QVERIFY(third.isReady());
        ::kill(pid_t(third.process().processId()), SIGTERM);
        QVERIFY(third.process().waitForFinished(10000));
        QCOMPARE(third.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(third.process().exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTerminalStream)
#include "test_terminal_stream.moc"
