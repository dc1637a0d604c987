// The server's connection handling in-process, with a short idle timeout:
// slow and silent clients are cut off, delayed answers still arrive, the connection cap holds.
#include "PortalTestKit.h"
#include "core/http/HttpLimits.h"
#include "http/HttpServer.h"

#include <QElapsedTimer>
#include <QtTest>
#include <memory>

using namespace PortalTestKit;

namespace {

// A client socket that collects everything until the server closes.
class Client
{
public:
    // from: the loopback address the client sends from (127.0.0.N).
    explicit Client(quint16 port, const QString &from = QString())
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        if (!from.isEmpty())
            socket.bind(QHostAddress(from));
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    bool closedWithin(int ms)
    {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, ms);
    }
    QTcpSocket socket;
    QByteArray received;
};

} // namespace

class TestPortalConnection : public QObject
{
    Q_OBJECT

    static constexpr int IdleMs = 300;
    int m_delayMs = 0;
    std::unique_ptr<HttpServer> m_server;

private slots:
    void init()
    {
        m_delayMs = 0;
        m_server = std::make_unique<HttpServer>([this](const HttpRequest &request) {
            HttpResponse response = HttpResponse::text(200, "hello " + request.path);
            response.delayMs = m_delayMs;
            return response;
        });
        m_server->setIdleTimeout(IdleMs);
        QVERIFY(m_server->listen(0));
    }

    void unfinishedRequestTimesOut()
    {
        Client client(m_server->port());
        QVERIFY(client.socket.waitForConnected(2000));
        client.socket.write("GET /slow HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        QElapsedTimer clock;
        clock.start();
        QVERIFY(client.closedWithin(5000));
        QVERIFY(clock.elapsed() >= IdleMs - 50);
        QCOMPARE(parseReply(client.received).status, 408);
    }

    void silentClientIsClosed()
    {
        Client client(m_server->port());
        QVERIFY(client.socket.waitForConnected(2000));
        QVERIFY(client.closedWithin(5000));
        QVERIFY(client.received.isEmpty());
    }

    void answerDelayedBeyondTheIdleTimeoutStillArrives()
    {
        m_delayMs = IdleMs * 3;
        Client client(m_server->port());
        client.socket.write(getRequest("/late", m_server->port()));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(client.closedWithin(10000));
        QVERIFY(clock.elapsed() >= m_delayMs - 50);
        QCOMPARE(parseReply(client.received).body, QByteArray("hello /late"));
    }

    void connectionsBeyondTheCapAreRefused()
    {
        m_server->setIdleTimeout(10000); // the held connections stay open while the test looks
        m_server->setHeadTimeout(10000);
        m_delayMs = 5000;                // whole requests whose answers take their time
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < HttpLimits::MaxConnections + 5; ++i) {
            clients.push_back(std::make_unique<Client>(m_server->port()));
            clients.back()->socket.write(getRequest("/held", m_server->port()));
            QTest::qWait(2); // one at a time, so that the kernel's accept queue never overflows
        }
        auto closedCount = [&clients] {
            int closed = 0;
            for (auto &client : clients)
                closed += client->socket.state() == QAbstractSocket::UnconnectedState;
            return closed;
        };
        QVERIFY(QTest::qWaitFor([&] { return closedCount() >= 5; }, 5000));
        QTest::qWait(100);
        QCOMPARE(closedCount(), 5);
        // Once the held connections are answered and gone, new clients are served again.
        for (auto &client : clients)
            QVERIFY(client->closedWithin(10000));
        m_delayMs = 0;
        Client later(m_server->port());
        later.socket.write(getRequest("/again", m_server->port()));
        QVERIFY(later.closedWithin(5000));
        QCOMPARE(parseReply(later.received).body, QByteArray("hello /again"));
    }

    // One address holding as many half-sent requests as the server takes does not lock
    // others out, nor its own next request: its oldest unfinished ones make room. All of
    // loopback counts as one address (anyone on the machine may send from 127.0.0.2).
    void halfSentRequestsOfOneAddressLockNobodyOut_data()
    {
        QTest::addColumn<int>("addresses");
        QTest::newRow("from 127.0.0.1") << 1;
        QTest::newRow("from 127.0.0.1 to 127.0.0.4") << 4;
    }
    void halfSentRequestsOfOneAddressLockNobodyOut()
    {
        QFETCH(int, addresses);
        m_server->setIdleTimeout(15000);
        m_server->setHeadTimeout(15000);
        std::vector<std::unique_ptr<Client>> halfSent;
        for (int i = 0; i < HttpLimits::MaxConnections; ++i) {
            halfSent.push_back(std::make_unique<Client>(m_server->port(), QStringLiteral("127.0.0.%1").arg(1 + i % addresses)));
            halfSent.back()->socket.write("GET /never-finished HTTP/1.1\r\nHost: 127.0.0.1\r\n");
            QTest::qWait(2);
        }
        QElapsedTimer clock;
        clock.start();
        for (const QString &from : {QString("127.0.0.1"), QString("127.0.0.7")}) {
            Client next(m_server->port(), from);
            next.socket.write(getRequest("/next", m_server->port()));
            QVERIFY(next.closedWithin(5000));
            QCOMPARE(parseReply(next.received).body, QByteArray("hello /next"));
        }
        QVERIFY2(clock.elapsed() < 3000, "the next request waited for the held ones");
        int stillOpen = 0;
        for (auto &client : halfSent)
            stillOpen += client->socket.state() == QAbstractSocket::ConnectedState;
        QVERIFY(stillOpen <= HttpLimits::MaxWaitingHeadsPerPeer);
    }

    // A head must be complete within the head timeout, much shorter than the idle timeout.
    void headHasItsOwnShorterTimeout()
    {
        m_server->setIdleTimeout(10000);
        m_server->setHeadTimeout(IdleMs);
        Client client(m_server->port());
        client.socket.write("GET /slow HTTP/1.1\r\n");
        QElapsedTimer clock;
        clock.start();
        QVERIFY(client.closedWithin(5000));
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(parseReply(client.received).status, 408);
        QVERIFY(HttpLimits::HeadTimeoutMs < HttpLimits::IdleTimeoutMs);
    }

    // Line feeds without carriage returns are answered at once, not after a timeout.
    void lineFeedOnlyRequestIsAnsweredAtOnce()
    {
        m_server->setIdleTimeout(10000);
        m_server->setHeadTimeout(10000);
        Client client(m_server->port());
        client.socket.write("GET / HTTP/1.1\nHost: 127.0.0.1\n\n");
        QElapsedTimer clock;
        clock.start();
        QVERIFY(client.closedWithin(5000));
        QVERIFY(clock.elapsed() < 2000);
        QCOMPARE(parseReply(client.received).status, 400);
    }
};

QTEST_GUILESS_MAIN(TestPortalConnection)
#include "test_portal_connection.moc"
