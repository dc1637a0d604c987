// The server's connection handling in-process, with a short idle timeout:
// slow and silent clients are cut off, delayed answers still arrive, the connection cap holds.
#include "PortalTestKit.h"
#include "http/HttpLimits.h"
#include "http/HttpServer.h"

#include <QtTest>
#include <memory>

using namespace PortalTestKit;

namespace {

// A client socket that collects everything until the server closes.
class Client
{
public:
    explicit Client(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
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
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < HttpLimits::MaxConnections + 5; ++i) {
            clients.push_back(std::make_unique<Client>(m_server->port()));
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
            if (client->socket.state() == QAbstractSocket::ConnectedState)
                client->socket.write(getRequest("/", m_server->port()));
        for (auto &client : clients)
            QVERIFY(client->closedWithin(5000));
        Client later(m_server->port());
        later.socket.write(getRequest("/again", m_server->port()));
        QVERIFY(later.closedWithin(5000));
        QCOMPARE(parseReply(later.received).body, QByteArray("hello /again"));
    }
};

QTEST_GUILESS_MAIN(TestPortalConnection)
#include "test_portal_connection.moc"
