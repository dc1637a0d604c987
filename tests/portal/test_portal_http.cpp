// The portal's HTTP layer on its own: request heads, the Host check and byte ranges.
#include "core/http/ByteRange.h"
#include "core/http/HostCheck.h"
#include "core/http/RequestParser.h"

#include <QtTest>

// Exercises the request head parser, the Host check and the Range resolver as plain functions,
// without a server or sockets.
class TestPortalHttp : public QObject
{
    Q_OBJECT
private slots:
    // The query is everything after the first '?', kept undecoded (a %u escape, a second '?'); a
    // request without headers still completes.
    void acceptsGetAndHead_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("home") << QByteArray("GET /?31 HTTP/1.1\r\nHost: 127.0.0.1:8431\r\n\r\n") << QByteArray("GET")
                              << QByteArray("/") << QByteArray("31");
        QTest::newRow("escaped query kept raw")
            << QByteArray("GET /pp.htm?101-1-1-%u661F-11 HTTP/1.1\r\nHost: localhost\r\nAccept: */*\r\n\r\n")
            << QByteArray("GET") << QByteArray("/pp.htm") << QByteArray("101-1-1-%u661F-11");
        QTest::newRow("query holding ?") << QByteArray("HEAD /a?b?c HTTP/1.0\r\nHost: x\r\n\r\n") << QByteArray("HEAD")
                                         << QByteArray("/a") << QByteArray("b?c");
        QTest::newRow("no headers") << QByteArray("GET /ad/ban.txt HTTP/1.0\r\n\r\n") << QByteArray("GET")
                                    << QByteArray("/ad/ban.txt") << QByteArray();
    }
    void acceptsGetAndHead()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, query);
        // The bytes after the blank line must not spoil a Complete result: the parser stops at the
        // end of the head.
        const ParsedHead parsed = ParseRequestHead(head + "trailing bytes");
        QCOMPARE(parsed.state, ParsedHead::Complete);
        QCOMPARE(parsed.request.method, method);
        QCOMPARE(parsed.request.path, path);
        QCOMPARE(parsed.request.query, query);
    }

    void readsHeadersCaseInsensitively()
    {
        // The name HOST in capitals still fills host, and the spaces around its value are trimmed;
        // other headers are looked up by lowercase name.
        const ParsedHead parsed = ParseRequestHead("GET /media/a.mp4 HTTP/1.1\r\nHOST:  localhost:8431 \r\nRange: bytes=0-9\r\n\r\n");
        QCOMPARE(parsed.state, ParsedHead::Complete);
        QCOMPARE(parsed.request.host, QStringLiteral("localhost:8431"));
        QCOMPARE(parsed.request.headers.value("range"), QByteArray("bytes=0-9"));
    }

    // Cut-off heads must come back Incomplete, not Rejected, so the server keeps reading; empty
    // input counts too.
    void waitsForTheWholeHead_data()
    {
        QTest::addColumn<QByteArray>("partial");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("half a request line") << QByteArray("GET /?3");
        QTest::newRow("headers not ended") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    void waitsForTheWholeHead()
    {
        QFETCH(QByteArray, partial);
        QCOMPARE(ParseRequestHead(partial).state, ParsedHead::Incomplete);
    }

    // The expected status shows which check fires: 400 malformed, 505 version, 413 any body, 405
    // method, 414 request line too long, 431 headers too large or too many.
    void rejectsBadRequests_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("status");
        const QByteArray host = "Host: 127.0.0.1\r\n";
        QTest::newRow("garbage line") << QByteArray("GARBAGE\r\n\r\n") << 400;
        // The length 11 is passed explicitly because the literal starts with a NUL byte, where a
        // plain char pointer would end the array.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff GET\r\n\r\n", 11) << 400;
        // Only origin-form targets starting with '/' are accepted; an absolute URL is refused.
        QTest::newRow("absolute form") << QByteArray("GET http://evil.example/ HTTP/1.1\r\n" + host + "\r\n") << 400;
        QTest::newRow("control byte in target") << QByteArray("GET /a\x7f HTTP/1.1\r\n" + host + "\r\n") << 400;
        QTest::newRow("two spaces") << QByteArray("GET  / HTTP/1.1\r\n" + host + "\r\n") << 400;
        // An unsupported version gets 505 rather than 400.
        QTest::newRow("http/2") << QByteArray("GET / HTTP/2.0\r\n" + host + "\r\n") << 505;
        QTest::newRow("header without colon") << QByteArray("GET / HTTP/1.1\r\n" + host + "Broken\r\n\r\n") << 400;
        QTest::newRow("bare LF inside headers") << QByteArray("GET / HTTP/1.1\r\nA: b\nHost: x\r\n\r\n") << 400;
        QTest::newRow("two Host headers") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: evil\r\n\r\n") << 400;
        // The second Range is written in lowercase, so duplicates are found regardless of the
        // name's case.
        QTest::newRow("two Range headers")
            << QByteArray("GET /media/a.mp4 HTTP/1.1\r\n" + host + "Range: bytes=0-1\r\nrange: bytes=5-9\r\n\r\n") << 400;
        // Line feeds alone never make a complete head: refused as soon as they arrive.
        QTest::newRow("LF-only request, complete") << QByteArray("GET / HTTP/1.1\nHost: 127.0.0.1\n\n") << 400;
        // Refusing here without waiting for more bytes is what lets the server answer a
        // line-feed-only client at once instead of timing it out.
        QTest::newRow("LF-only request line, nothing more yet") << QByteArray("GET / HTTP/1.1\n") << 400;
        QTest::newRow("bare CR inside a header") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\rX: y\r\n\r\n") << 400;
        QTest::newRow("LF-only end of head") << QByteArray("GET / HTTP/1.1\r\n" + host + "\n") << 400;
        // A POST declaring a body gets 413, while PUT without one gets 405.
        QTest::newRow("post with body") << QByteArray("POST / HTTP/1.1\r\n" + host + "Content-Length: 5\r\n\r\n") << 413;
        // A chunked body is refused on GET too; declaring any body is enough.
        QTest::newRow("chunked body") << QByteArray("GET / HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n") << 413;
        QTest::newRow("bad length") << QByteArray("GET / HTTP/1.1\r\n" + host + "Content-Length: -1\r\n\r\n") << 400;
        QTest::newRow("put") << QByteArray("PUT / HTTP/1.1\r\n" + host + "\r\n") << 405;
        QTest::newRow("long request line") << QByteArray("GET /" + QByteArray(9000, 'a') + " HTTP/1.1\r\n\r\n") << 414;
        // An over-long line with no end yet is refused as 414, not left Incomplete, so the server
        // never buffers past the limit.
        QTest::newRow("endless request line") << QByteArray("GET /" + QByteArray(9000, 'a')) << 414;
        QTest::newRow("huge header") << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(17000, 'b') + "\r\n\r\n") << 431;
        // Likewise a single header that keeps growing is cut off with 431 before its line ends.
        QTest::newRow("endless headers") << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(17000, 'b')) << 431;
        QByteArray many = "GET / HTTP/1.1\r\n";
        // Seventy short headers: this row trips the header count, not the total size.
        for (int i = 0; i < 70; ++i)
            many += "X" + QByteArray::number(i) + ": y\r\n";
        QTest::newRow("too many headers") << many + "\r\n" << 431;
    }
    void rejectsBadRequests()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, status);
        const ParsedHead parsed = ParseRequestHead(head);
        QCOMPARE(parsed.state, ParsedHead::Rejected);
        QCOMPARE(parsed.errorStatus, status);
    }

    // Only loopback names with port 8431 or no port pass; IsLoopbackHost gets the expected port.
    void hostCheck_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("ip with port") << "127.0.0.1:8431" << true;
        QTest::newRow("ip without port") << "127.0.0.1" << true;
        QTest::newRow("localhost") << "localhost:8431" << true;
        QTest::newRow("localhost upper case") << "LocalHost" << true;
        QTest::newRow("ipv6 loopback") << "[::1]:8431" << true;
        QTest::newRow("ipv6 without port") << "[::1]" << true;
        QTest::newRow("other port") << "127.0.0.1:80" << false;
        QTest::newRow("empty port") << "localhost:" << false;
        QTest::newRow("foreign name") << "evil.example:8431" << false;
        QTest::newRow("rebinding lookalike") << "127.0.0.1.evil.example" << false;
        QTest::newRow("other loopback address") << "127.0.0.2:8431" << false;
        QTest::newRow("port twice") << "127.0.0.1:8431:8431" << false;
        QTest::newRow("missing") << "" << false;
        // The port is the number as a client writes it: decimal digits, no sign, no padding.
        QTest::newRow("port with a plus sign") << "127.0.0.1:+8431" << false;
        QTest::newRow("port with a leading zero") << "127.0.0.1:08431" << false;
        QTest::newRow("port with a space") << "127.0.0.1: 8431" << false;
        QTest::newRow("port with trailing space inside") << "localhost:8431 x" << false;
        // 73967 is 65536 + 8431, so truncating the port to 16 bits would wrongly read 8431.
        QTest::newRow("port past 65535 that wraps") << "127.0.0.1:73967" << false;
    }
    void hostCheck()
    {
        QFETCH(QString, host);
        QFETCH(bool, accepted);
        QCOMPARE(IsLoopbackHost(host, 8431), accepted);
    }

    // first and last are inclusive byte offsets; forms that cannot be used fall back to Whole
    // rather than an error.
    void byteRanges_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::newRow("none") << QByteArray() << 1000LL << int(ByteRange::Whole) << 0LL << 999LL;
        QTest::newRow("closed") << QByteArray("bytes=0-99") << 1000LL << int(ByteRange::Partial) << 0LL << 99LL;
        QTest::newRow("open end") << QByteArray("bytes=990-") << 1000LL << int(ByteRange::Partial) << 990LL << 999LL;
        // A suffix counts from the end: -10 of 1000 gives 990 to 999.
        QTest::newRow("suffix") << QByteArray("bytes=-10") << 1000LL << int(ByteRange::Partial) << 990LL << 999LL;
        QTest::newRow("suffix longer than file") << QByteArray("bytes=-5000") << 1000LL << int(ByteRange::Partial) << 0LL << 999LL;
        QTest::newRow("end clipped") << QByteArray("bytes=900-5000") << 1000LL << int(ByteRange::Partial) << 900LL << 999LL;
        QTest::newRow("one byte") << QByteArray("bytes=5-5") << 1000LL << int(ByteRange::Partial) << 5LL << 5LL;
        // Start 1000 equals the size, one past the last byte 999.
        QTest::newRow("start past end") << QByteArray("bytes=1000-") << 1000LL << int(ByteRange::Unsatisfiable) << 0LL << -1LL;
        QTest::newRow("zero suffix") << QByteArray("bytes=-0") << 1000LL << int(ByteRange::Unsatisfiable) << 0LL << -1LL;
        QTest::newRow("empty file") << QByteArray("bytes=0-") << 0LL << int(ByteRange::Unsatisfiable) << 0LL << -1LL;
        // A reversed, multi-part, non-byte or malformed header is treated as if absent.
        QTest::newRow("reversed is ignored") << QByteArray("bytes=50-10") << 1000LL << int(ByteRange::Whole) << 0LL << 999LL;
        QTest::newRow("several ranges ignored") << QByteArray("bytes=0-1,5-6") << 1000LL << int(ByteRange::Whole) << 0LL << 999LL;
        QTest::newRow("other unit ignored") << QByteArray("items=0-1") << 1000LL << int(ByteRange::Whole) << 0LL << 999LL;
        QTest::newRow("not numbers ignored") << QByteArray("bytes=a-b") << 1000LL << int(ByteRange::Whole) << 0LL << 999LL;
        // Twenty digits exceed the qint64 range, so the start cannot be read and the header is
        // ignored.
        QTest::newRow("overflow ignored") << QByteArray("bytes=99999999999999999999-") << 1000LL << int(ByteRange::Whole) << 0LL << 999LL;
        QTest::newRow("negative start ignored") << QByteArray("bytes=--5") << 1000LL << int(ByteRange::Whole) << 0LL << 999LL;
    }
    void byteRanges()
    {
        QFETCH(QByteArray, header);
        QFETCH(qint64, size);
        QFETCH(int, kind);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        const ByteRange range = ResolveByteRange(header, size);
        QCOMPARE(int(range.kind), kind);
        // For Unsatisfiable the 0 and -1 columns are never compared.
        if (range.kind != ByteRange::Unsatisfiable) {
            QCOMPARE(range.first, first);
            QCOMPARE(range.last, last);
        }
    }
};

// No application object: the functions under test need no event loop.
QTEST_APPLESS_MAIN(TestPortalHttp)
#include "test_portal_http.moc"
