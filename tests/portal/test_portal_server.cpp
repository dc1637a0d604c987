// The real portal program on a free loopback port: byte ranges on media, the Host check,
// hostile and malformed requests, test control over HTTP, the request log and the options.
#include "ChildProcess.h"
#include "PortalTestKit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace PortalTestKit;

namespace {

// A running portal process with its own data folder; reads the port from its ready line.
class PortalProcess
{
public:
    // Port 0 lets the system choose a free port. The port is read from the address captured on the
    // ready line within 10 s, and a missing port gives 0 so start() returns false. The admin token
    // is read from the same output and stays empty without --test-control.
    bool start(const QString &data, const QStringList &extra = {})
    {
        m_process.setProgram(QStringLiteral(PORTAL_PROGRAM));
        m_process.setArguments(QStringList({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data}) + extra);
        m_process.start();
        port = quint16(QUrl(WaitForOutput(m_process, PortalListening(), 10000, &m_output).captured(1)).port(0));
        adminToken = PortalAdminToken(m_output);
        return port != 0;
    }
    // EndChild stops the child, so no portal process outlives its PortalProcess.
    ~PortalProcess() { EndChild(m_process); }
    // Everything the program printed so far.
    QByteArray output()
    {
        // Waits up to 300 ms for new output, so callers polling in a loop see recently written log
        // lines.
        m_process.waitForReadyRead(300);
        m_output += m_process.readAllStandardOutput();
        return m_output;
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    QProcess &process() { return m_process; }

    // Stays 0 until start() reads a port from the ready line.
    quint16 port = 0;
    QByteArray adminToken;

private:
    QProcess m_process;
    QByteArray m_output;
};

// Fills bytes that depend on their position, so a returned range can be compared with the exact
// slice it claims to be.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // QVERIFY returns from this helper only, so a failure is recorded while the caller carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// One portal process started with --test-control serves every test here. Tests that change its
// behaviour end with /admin/reset, and stillAliveAtTheEnd runs last to confirm the process
// survived them all.
class TestPortalServer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;
    PortalProcess m_portal;
    // A 300000-byte pattern written as t101e01.mp4, with every range request compared against its
    // slices.
    const QByteArray m_clip = pattern(300000);

    // A GET of the portal; the test control ("/admin/...") with its token.
    RawReply fetch(const QByteArray &target, const QByteArray &headers = {})
    {
        // Only /admin/ targets get the token header, so ordinary requests test the portal as a
        // client sees it.
        const QByteArray token = target.startsWith("/admin/")
            ? QByteArray(PortalAdminHeader) + ": " + m_portal.adminToken + "\r\n" : QByteArray();
        return exchange(m_portal.port, getRequest(target, m_portal.port, headers + token));
    }

    // Requires the process to still be running and answering the control ping.
    void verifyAlive()
    {
        QVERIFY(m_portal.running());
        QCOMPARE(fetch("/admin/ping").body, QByteArray("pong"));
    }

private slots:
    void initTestCase()
    {
        // The media folder gets a patterned clip and small webm and ogg stubs. secret.txt sits
        // outside the folder, and link.mp4 inside it is a symlink to that file, both used by the
        // hostile path rows.
        QDir(m_data.path()).mkpath(QStringLiteral("media"));
        writeFile(m_data.filePath(QStringLiteral("media/t101e01.mp4")), m_clip);
        writeFile(m_data.filePath(QStringLiteral("media/t202.webm")), "webm");
        writeFile(m_data.filePath(QStringLiteral("media/tone-a.ogg")), "ogg");
        writeFile(m_data.filePath(QStringLiteral("secret.txt")), "TOP-SECRET");
        QVERIFY(QFile::link(m_data.filePath(QStringLiteral("secret.txt")), m_data.filePath(QStringLiteral("media/link.mp4"))));
        QVERIFY(m_portal.start(m_data.path(), {"--test-control"}));
    }

    // The test control answers only a portal started for it, and only with the token it
    // printed: a web page in a browser (any Origin) knows no token.
    void testControlNeedsTheOptionAndItsToken()
    {
        // The token printed by the portal is 32 characters long.
        QCOMPARE(m_portal.adminToken.size(), 32);
        const QByteArray right = QByteArray(PortalAdminHeader) + ": " + m_portal.adminToken + "\r\n";
        const QByteArray wrong = QByteArray(PortalAdminHeader) + ": " + QByteArray(32, '0') + "\r\n";
        auto ask = [](quint16 port, const QByteArray &headers) {
            return exchange(port, getRequest("/admin/seeding?on=0", port, headers));
        };
        // Requests without a token, with a wrong token, or with only a foreign Origin answer 404,
        // as if the path did not exist.
        QCOMPARE(ask(m_portal.port, {}).status, 404);
        QCOMPARE(ask(m_portal.port, wrong).status, 404);
        QCOMPARE(ask(m_portal.port, "Origin: http://evil.example\r\n").status, 404);
        QCOMPARE(exchange(m_portal.port, getRequest("/admin/ping", m_portal.port, right)).body, QByteArray("pong"));

        // A second portal on the same data folder without --test-control prints no token and
        // answers 404 on admin paths, even with the first portal's token.
        PortalProcess plain;
        QVERIFY(plain.start(m_data.path()));
        QVERIFY(plain.adminToken.isEmpty());
        QVERIFY(!plain.output().contains("admin token"));
        QCOMPARE(ask(plain.port, right).status, 404);
        QCOMPARE(exchange(plain.port, getRequest("/admin/ping", plain.port, {})).status, 404);
    }

    void rangeRequests_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::newRow("whole file") << QByteArray() << 200 << 0 << 300000 << QByteArray();
        QTest::newRow("start") << QByteArray("bytes=0-99") << 206 << 0 << 100 << QByteArray("bytes 0-99/300000");
        QTest::newRow("seek into the middle") << QByteArray("bytes=150000-") << 206 << 150000 << 150000
                                              << QByteArray("bytes 150000-299999/300000");
        QTest::newRow("tail") << QByteArray("bytes=-10") << 206 << 299990 << 10 << QByteArray("bytes 299990-299999/300000");
        QTest::newRow("clipped end") << QByteArray("bytes=299000-999999") << 206 << 299000 << 1000
                                     << QByteArray("bytes 299000-299999/300000");
        QTest::newRow("past the end") << QByteArray("bytes=300000-") << 416 << 0 << 0 << QByteArray("bytes */300000");
        // Several ranges or an unparsable header fall back to the whole file with 200.
        QTest::newRow("several ranges: whole file") << QByteArray("bytes=0-1,5-6") << 200 << 0 << 300000 << QByteArray();
        QTest::newRow("nonsense: whole file") << QByteArray("bytes=x-y") << 200 << 0 << 300000 << QByteArray();
    }
    void rangeRequests()
    {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(int, first);
        QFETCH(int, length);
        QFETCH(QByteArray, contentRange);
        const RawReply reply = fetch("/media/t101e01.mp4", range.isEmpty() ? QByteArray() : "Range: " + range + "\r\n");
        QCOMPARE(reply.status, status);
        // Headers are looked up by lower-case name. accept-ranges is required even on 416, and
        // content-range must be absent on a plain 200.
        QCOMPARE(reply.headers.value("accept-ranges"), QByteArray("bytes"));
        QCOMPARE(reply.headers.value("content-range"), contentRange);
        // A 416 answer has no body to compare.
        if (status == 416)
            return;
        QCOMPARE(reply.headers.value("content-type"), QByteArray("video/mp4"));
        QCOMPARE(reply.headers.value("content-length").toInt(), length);
        QCOMPARE(reply.body.size(), length);
        QVERIFY(reply.body == m_clip.mid(first, length));
    }

    void headRequestSendsNoBody()
    {
        // A HEAD request reports the whole file's length and sends no body.
        const RawReply reply = exchange(m_portal.port, "HEAD /media/t101e01.mp4 HTTP/1.1\r\nHost: localhost:"
                                                           + QByteArray::number(m_portal.port) + "\r\n\r\n");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.headers.value("content-length"), QByteArray("300000"));
        QVERIFY(reply.body.isEmpty());
    }

    void contentTypes_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("vp9") << QByteArray("/media/t202.webm") << QByteArray("video/webm");
        QTest::newRow("tone") << QByteArray("/media/tone-a.ogg") << QByteArray("audio/ogg");
        QTest::newRow("page") << QByteArray("/?31") << QByteArray("text/html; charset=utf-8");
        QTest::newRow("service") << QByteArray("/ad/ban.txt") << QByteArray("text/plain; charset=utf-8");
        QTest::newRow("icon") << QByteArray("/favicon.svg") << QByteArray("image/svg+xml");
    }
    void contentTypes()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, type);
        const RawReply reply = fetch(target);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.headers.value("content-type"), type);
    }

    void servicesAnswerByteExactOverTheWire()
    {
        // Title 103's episode 3 answers "0", and title 101's episode 6 answers "1" (see
        // testControlOverHttp). Episode 1 answers the next episode's escaped name, a "$" and its
        // address on the portal's port under /qvod/.
        const RawReply reply = fetch("/h.asp?id=103&v=0&v1=3");
        QCOMPARE(reply.body, QByteArray("0"));
        QCOMPARE(reply.headers.value("content-length"), QByteArray("1"));
        const QByteArray next = fetch("/h.asp?id=101&v=0&v1=1").body;
        QCOMPARE(next, "%u7B2C02%u96C6$http://127.0.0.1:" + QByteArray::number(m_portal.port) + "/qvod/t101e02.mp4");
        // A Host header without a port still yields addresses on the portal's port.
        const RawReply portless = exchange(m_portal.port, "GET /h.asp?id=101&v=0&v1=1 HTTP/1.1\r\nHost: localhost\r\n\r\n");
        QCOMPARE(portless.body, "%u7B2C02%u96C6$http://localhost:" + QByteArray::number(m_portal.port) + "/qvod/t101e02.mp4");
    }

    void hostilePathsStayInsideTheMediaFolder_data()
    {
        // Each row must answer 404: parent steps in plain, encoded or backslash form, hidden
        // names, a NUL, the database in the data root, a symlink leading out, and an overlong
        // name.
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("dot dot") << QByteArray("/media/../secret.txt");
        QTest::newRow("encoded dot dot") << QByteArray("/media/%2e%2e/secret.txt");
        QTest::newRow("encoded slash") << QByteArray("/media/..%2fsecret.txt");
        QTest::newRow("database") << QByteArray("/media/../portal.sqlite");
        QTest::newRow("hidden name") << QByteArray("/media/.secret");
        QTest::newRow("sub folder") << QByteArray("/media/x/../../secret.txt");
        QTest::newRow("absolute") << QByteArray("/media//etc/passwd");
        QTest::newRow("backslashes") << QByteArray("/media/..\\secret.txt");
        QTest::newRow("nul byte") << QByteArray("/media/t101e01.mp4%00.txt");
        QTest::newRow("symlink out") << QByteArray("/media/link.mp4");
        QTest::newRow("data root") << QByteArray("/secret.txt");
        QTest::newRow("long name") << QByteArray("/media/" + QByteArray(5000, 'a') + ".mp4");
    }
    void hostilePathsStayInsideTheMediaFolder()
    {
        QFETCH(QByteArray, target);
        const RawReply reply = fetch(target);
        QCOMPARE(reply.status, 404);
        // The body of a refusal must not leak the secret file or the start of an SQLite database
        // file.
        QVERIFY(!reply.body.contains("TOP-SECRET"));
        QVERIFY(!reply.body.contains("SQLite format"));
    }

    void hostCheckOnTheWire_data()
    {
        QTest::addColumn<QByteArray>("hostLine");
        QTest::addColumn<int>("status");
        // Only loopback names with the listening port pass. Any other name or port, or a missing
        // Host, answers 403, while two Host lines answer 400.
        QTest::newRow("ip") << QByteArray("Host: 127.0.0.1:%1\r\n") << 200;
        QTest::newRow("localhost") << QByteArray("Host: localhost:%1\r\n") << 200;
        QTest::newRow("ipv6 loopback") << QByteArray("Host: [::1]:%1\r\n") << 200;
        QTest::newRow("foreign name") << QByteArray("Host: evil.example:%1\r\n") << 403;
        QTest::newRow("rebinding lookalike") << QByteArray("Host: 127.0.0.1.evil.example\r\n") << 403;
        QTest::newRow("other port") << QByteArray("Host: 127.0.0.1:1\r\n") << 403;
        QTest::newRow("no host") << QByteArray() << 403;
        QTest::newRow("two hosts") << QByteArray("Host: 127.0.0.1:%1\r\nHost: evil.example\r\n") << 400;
    }
    void hostCheckOnTheWire()
    {
        QFETCH(QByteArray, hostLine);
        QFETCH(int, status);
        // "%1" in a row stands for the listening port, which is only known at run time.
        hostLine.replace("%1", QByteArray::number(m_portal.port));
        const RawReply reply = exchange(m_portal.port, "GET /ad/ban.txt HTTP/1.1\r\n" + hostLine + "\r\n");
        QCOMPARE(reply.status, status);
        // The ban.txt body "====3.1====" must appear only on an allowed request.
        QCOMPARE(reply.body == "====3.1====", status == 200);
    }

    void malformedRequestsAreAnsweredSafely_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        // Each row gets its own status: a request body 413, DELETE 405, the HTTP/2 preface 505, an
        // oversized target 414 and oversized headers 431. Bad escapes in the account service's
        // parameters still answer 200.
        QTest::newRow("tls hello") << QByteArray::fromHex("160301020001000001fc03030d0a0d0a") << 400;
        QTest::newRow("post with body") << QByteArray("POST /tj/dl.asp HTTP/1.1\r\nHost: localhost\r\nContent-Length: 3\r\n\r\nabc") << 413;
        QTest::newRow("delete") << QByteArray("DELETE / HTTP/1.1\r\nHost: localhost\r\n\r\n") << 405;
        QTest::newRow("http/2 preface") << QByteArray("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") << 505;
        QTest::newRow("huge query") << QByteArray("GET /pp.htm?" + QByteArray(20000, '1') + " HTTP/1.1\r\n\r\n") << 414;
        QTest::newRow("huge headers") << QByteArray("GET / HTTP/1.1\r\nCookie: " + QByteArray(20000, 'c') + "\r\n\r\n") << 431;
        QTest::newRow("bad escapes everywhere")
            << QByteArray("GET /ozla.htm?%|%u|%uZZZZ|% HTTP/1.1\r\nHost: localhost\r\n\r\n") << 400;
        QTest::newRow("escapes in account request")
            << QByteArray("GET /tj/dl.asp?ac=dl&user=%u&mima=%&tt=%zz HTTP/1.1\r\nHost: localhost\r\n\r\n") << 200;
    }
    void malformedRequestsAreAnsweredSafely()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QCOMPARE(exchange(m_portal.port, request).status, status);
        // After each malformed request the same process must still answer the ping.
        verifyAlive();
    }

    void clientsThatStopHalfwayDoNoHarm()
    {
        // Each partial request is cut off by abort() before it is complete; the empty one connects
        // and sends nothing.
        for (const QByteArray &partial : {QByteArray("GET /?31 HT"), QByteArray("GET / HTTP/1.1\r\nHost: local"), QByteArray()}) {
            QTcpSocket socket;
            socket.connectToHost(QStringLiteral("127.0.0.1"), m_portal.port);
            QVERIFY(socket.waitForConnected(2000));
            socket.write(partial);
            socket.waitForBytesWritten(1000);
            socket.abort();
        }
        // A client that leaves in the middle of a large answer.
        QTcpSocket reader;
        reader.connectToHost(QStringLiteral("127.0.0.1"), m_portal.port);
        QVERIFY(reader.waitForConnected(2000));
        reader.write(getRequest("/media/t101e01.mp4", m_portal.port));
        // The reader waits for the first bytes of the 300000-byte answer, then leaves while the
        // portal is still sending.
        QVERIFY(reader.waitForReadyRead(2000));
        reader.abort();
        verifyAlive();
    }

    void manyClientsAtOnce()
    {
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        // All 40 connections are opened before any request is written, so the portal holds them at
        // the same time.
        for (int i = 0; i < 40; ++i) {
            sockets.push_back(std::make_unique<QTcpSocket>());
            sockets.back()->connectToHost(QStringLiteral("127.0.0.1"), m_portal.port);
        }
        for (auto &socket : sockets) {
            QVERIFY(socket->waitForConnected(2000));
            socket->write(getRequest("/ad/ban.txt", m_portal.port));
        }
        int answered = 0;
        for (auto &socket : sockets) {
            QByteArray raw;
            QElapsedTimer clock;
            clock.start();
            // Each socket is read until the portal closes the connection or 5 s pass; the final
            // readAll() picks up bytes that arrived with the close.
            while (socket->state() == QAbstractSocket::ConnectedState && clock.elapsed() < 5000) {
                socket->waitForReadyRead(100);
                raw += socket->readAll();
            }
            raw += socket->readAll();
            // The comparison adds 1 for each exact body and 0 otherwise, so all 40 clients must
            // get the full answer.
            answered += parseReply(raw).body == "====3.1====";
        }
        QCOMPARE(answered, 40);
    }

    void testControlOverHttp()
    {
        // A slow rule with delay=400 holds the h.asp answer for 400 ms; the 380 ms bound leaves
        // room for timer inaccuracy.
        QCOMPARE(fetch("/admin/control?path=h.asp&mode=slow&delay=400").status, 200);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(fetch("/h.asp?id=101&v=0&v1=6").body, QByteArray("1"));
        QVERIFY(clock.elapsed() >= 380);

        QCOMPARE(fetch("/admin/control?path=h.asp&mode=drop").status, 200);
        const RawReply dropped = fetch("/h.asp?id=101&v=0&v1=6");
        // In drop mode no bytes arrive at all, which shows as status 0 with an empty raw reply.
        QCOMPARE(dropped.status, 0);
        QVERIFY(dropped.raw.isEmpty());

        QCOMPARE(fetch("/admin/control?path=tj/dl.asp&mode=fail").status, 200);
        QCOMPARE(fetch("/tj/dl.asp?ac=dl&user=abc&mima=abcdef&tt=1").status, 500);

        // The reset must restore the normal answers of both h.asp and tj/dl.asp.
        QCOMPARE(fetch("/admin/reset").body, QByteArray("ok"));
        QCOMPARE(fetch("/h.asp?id=101&v=0&v1=6").body, QByteArray("1"));
        QCOMPARE(fetch("/tj/dl.asp?ac=dl&user=abc&mima=abcdef&tt=1").body, QByteArray("0"));
    }

    // The hostile answers the client's tests need: a line break, "&&&" or a NUL in front
    // of the normal answer, and a body that never ends.
    void hostileModes()
    {
        const QByteArray normal = fetch("/h.asp?id=101&v=0&v1=1").body;
        // The normal answer has the name$address form, so each prefix is checked against a real
        // body.
        QVERIFY(normal.contains('$'));
        const QList<QPair<QByteArray, QByteArray>> prefixes = {
            {"crlf", "\r\n666|%u4F2A%u9020|e|http%3A//127.0.0.1/forged.mp4|1|1|0\r\n"}, {"amp", "&&&"}, {"nul", QByteArray(1, '\0')}};
        for (const auto &[mode, prefix] : prefixes) {
            QCOMPARE(fetch("/admin/control?path=h.asp&mode=" + mode).status, 200);
            // Each mode puts its exact prefix before the unchanged normal body, and the previous
            // mode's prefix does not accumulate.
            QCOMPARE(fetch("/h.asp?id=101&v=0&v1=1").body, prefix + normal);
        }

        QCOMPARE(fetch("/admin/control?path=h.asp&mode=endless").status, 200);
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), m_portal.port);
        QVERIFY(socket.waitForConnected(5000));
        socket.write(getRequest("/h.asp?id=101&v=0&v1=1", m_portal.port));
        QByteArray raw;
        // The read stops at 2 MiB (2097152 bytes) or after 5 s without data, then the connection
        // is dropped.
        while (raw.size() < 2 * 1024 * 1024 && socket.waitForReadyRead(5000))
            raw += socket.readAll();
        socket.abort();
        QVERIFY(raw.size() >= 2 * 1024 * 1024);
        const RawReply endless = parseReply(raw);
        QCOMPARE(endless.status, 200);
        // An endless body is sent without content-length.
        QVERIFY(!endless.headers.contains("content-length"));
        // The reset must come before the other tests, which expect normal h.asp answers.
        QCOMPARE(fetch("/admin/reset").body, QByteArray("ok"));
        verifyAlive();
    }

    void logsOneLinePerRequest()
    {
        fetch("/ad/ban.txt?marker-one");
        fetch("/nothing.htm?marker-two");
        fetch("/tj/dl.asp?ac=dl&user=marker3&mima=verysecret&tt=1");
        QByteArray log;
        QElapsedTimer clock;
        clock.start();
        // Log lines reach the output asynchronously, so the output is polled for up to 5 s until
        // the last request's marker appears.
        while (!log.contains("marker3") && clock.elapsed() < 5000)
            log = m_portal.output();
        const QList<QByteArray> lines = log.split('\n');
        auto linesWith = [&lines](const QByteArray &text) {
            QList<QByteArray> found;
            for (const QByteArray &line : lines)
                if (line.contains(text))
                    found << line;
            return found;
        };
        QCOMPARE(linesWith("marker-one").size(), 1);
        // A log line holds the method, target, status and body size. The ban.txt body
        // "====3.1====" is 11 bytes, hence "11B".
        QVERIFY(linesWith("marker-one").first().contains(" GET /ad/ban.txt?marker-one 200 11B "));
        QCOMPARE(linesWith("marker-two").size(), 1);
        QVERIFY(linesWith("marker-two").first().contains(" 404 "));
        QCOMPARE(linesWith("marker3").size(), 1);
        // The mima value of the account request must not appear in the log.
        QVERIFY(!log.contains("verysecret")); // passwords never reach the log
    }

    void commandLineOptions()
    {
        QTemporaryDir data;
        PortalProcess other;
        // A fresh portal in its own folder with published version 3.2, two --control rules in
        // path=mode form and --quiet.
        QVERIFY(other.start(data.path(), {QStringLiteral("--published-version"), QStringLiteral("3.2"), QStringLiteral("--control"),
                                          QStringLiteral("h.asp=garbage"), QStringLiteral("--control"), QStringLiteral("home=fail"),
                                          QStringLiteral("--quiet")}));
        QCOMPARE(exchange(other.port, getRequest("/ad/ban.txt", other.port)).body, QByteArray("====3.2===="));
        const QByteArray garbage = exchange(other.port, getRequest("/h.asp?id=101&v=0&v1=6", other.port)).body;
        // garbage mode answers neither the plain "1" nor a name$address form.
        QVERIFY(garbage != "1" && !garbage.contains('$'));
        QCOMPARE(exchange(other.port, getRequest("/?31", other.port)).status, 500);
        // The portal creates its database in the data folder it was given.
        QVERIFY(QFile::exists(data.filePath(QStringLiteral("portal.sqlite"))));
        QCOMPARE(other.output().count('\n'), 1); // only the ready line: --quiet

        PortalProcess logged;
        const QString logPath = data.filePath(QStringLiteral("requests.log"));
        // With --log, request lines go to the file and stdout keeps only the ready line.
        QVERIFY(logged.start(data.path(), {QStringLiteral("--log"), logPath}));
        exchange(logged.port, getRequest("/ad/p.htm?logged", logged.port));
        QElapsedTimer clock;
        clock.start();
        QByteArray written;
        // The file is reread every 50 ms for up to 5 s until the logged request appears.
        while (!written.contains("logged") && clock.elapsed() < 5000) {
            QTest::qWait(50);
            QFile file(logPath);
            if (file.open(QIODevice::ReadOnly))
                written = file.readAll();
        }
        QCOMPARE(written.count('\n'), 1);
        QVERIFY(written.contains(" GET /ad/p.htm?logged 200 "));
        QCOMPARE(logged.output().count('\n'), 1); // the ready line only

        QProcess taken;
        // A port already held by the shared portal makes a new process exit with code 1.
        taken.start(QStringLiteral(PORTAL_PROGRAM), {QStringLiteral("--port"), QString::number(m_portal.port), QStringLiteral("--data"), data.path()});
        QVERIFY(taken.waitForFinished(5000));
        QCOMPARE(taken.exitCode(), 1);

        QProcess badRule;
        // An unknown mode in a --control rule makes the process exit with code 2, distinct from
        // the busy-port exit.
        badRule.start(QStringLiteral(PORTAL_PROGRAM), {QStringLiteral("--control"), QStringLiteral("h.asp=explode"), QStringLiteral("--data"), data.path()});
        QVERIFY(badRule.waitForFinished(5000));
        QCOMPARE(badRule.exitCode(), 2);
    }

    // Runs last as the final slot, confirming the shared portal survived every earlier test.
    void stillAliveAtTheEnd()
    {
        verifyAlive();
    }
};

QTEST_GUILESS_MAIN(TestPortalServer)
#include "test_portal_server.moc"
