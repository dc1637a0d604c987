// The small real backends: desktop registration of "zorb://", process lookup,
// the blocking fetch and the file-dialog filter.
#include "TempHome.h"
#include "platform/procfs/ProcProcessControl.h"
#include "platform/qt/NetworkUrlFetcher.h"
#include "platform/qt/QtDialogs.h"
#include "platform/xdg/XdgProtocolRegistrar.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// A loopback server that answers every request with `reply`, or never answers when it is empty.
class OneReplyServer : public QTcpServer
{
public:
    explicit OneReplyServer(const QByteArray &reply) : m_reply(reply)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (!m_reply.isEmpty()) {
                        socket->write(m_reply);
                        socket->disconnectFromHost();
                    }
                });
            }
        });
    }
    QString url(const QString &path = "/") const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }

private:
    QByteArray m_reply;
};

QByteArray httpReply(int status, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

class TestPlatformServices : public QObject
{
    Q_OBJECT
private slots:
    void registersTheZorbSchemeWithTheDesktop()
    {
        TempHome home;
        qputenv("XDG_DATA_HOME", home.file("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home.file("config").toUtf8());
        qputenv("XDG_DATA_DIRS", home.file("usr/share").toUtf8());
        QDir().mkpath(home.file("config"));
        home.write("config/mimeapps.list", "[Default Applications]\ntext/html=browser.desktop\n");

        XdgProtocolRegistrar registrar("/opt/my apps/zorbidud");
        registrar.registerUrlProtocol();
        registrar.registerUrlProtocol();

        const QByteArray entry = home.read("data/applications/zorbidud-zorb.desktop");
        QVERIFY(entry.contains("\nExec=\"/opt/my apps/zorbidud\" %u\n"));
        QVERIFY(entry.contains("\nMimeType=x-scheme-handler/zorb;\n"));
        QCOMPARE(home.read("config/mimeapps.list"),
                 QByteArray("[Default Applications]\ntext/html=browser.desktop\n"
                            "x-scheme-handler/zorb=zorbidud-zorb.desktop\n"));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }

    void leavesAnInstalledLauncherEntryInCharge()
    {
        TempHome home;
        qputenv("XDG_DATA_HOME", home.file("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home.file("config").toUtf8());
        qputenv("XDG_DATA_DIRS", home.file("usr/share").toUtf8());
        QDir().mkpath(home.file("config"));
        QDir().mkpath(home.file("usr/share/applications"));
        home.write("config/mimeapps.list", "[Default Applications]\ntext/html=browser.desktop\n");
        home.write("usr/share/applications/zorbidud.desktop", "[Desktop Entry]\nMimeType=x-scheme-handler/zorb;\n");

        XdgProtocolRegistrar("/home/me/build/app/zorbidud").registerUrlProtocol();

        QVERIFY(!QFile::exists(home.file("data/applications/zorbidud-zorb.desktop")));
        QCOMPARE(home.read("config/mimeapps.list"), QByteArray("[Default Applications]\ntext/html=browser.desktop\n"));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }

    void findsAndEndsProcessesByName()
    {
        TempHome home;
        const QString program = home.file("zorb-sleeper");
        QVERIFY(QFile::copy("/bin/sleep", program));
        QProcess sleeper;
        sleeper.start(program, {"30"});
        QVERIFY(sleeper.waitForStarted());
        ProcProcessControl processes;
        QCOMPARE(processes.findProcessByName("zorb-sleeper"), QList<qint64>{sleeper.processId()});
        QCOMPARE(processes.killProcessByName("zorb-sleeper"), 1);
        QVERIFY(sleeper.waitForFinished(5000));
        QCOMPARE(sleeper.exitStatus(), QProcess::CrashExit);   // ended by a signal
        QVERIFY(processes.findProcessByName("zorb-sleeper").isEmpty());
    }

    void fetchGivesTheBodyOrEmptyText_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << httpReply(200, "name$http://x/a.mp4") << "name$http://x/a.mp4";
        QTest::newRow("chinese") << httpReply(200, "你的密码为abc") << QString::fromUtf8("你的密码为abc");
        QTest::newRow("server error") << httpReply(500, "oops") << "";
        QTest::newRow("not found") << httpReply(404, "1") << "";
        QTest::newRow("garbled") << QByteArray("\x01\x02 not http\r\n\r\n") << "";
    }
    void fetchGivesTheBodyOrEmptyText()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, expected);
        OneReplyServer server(reply);
        NetworkUrlFetcher fetcher(3000);
        QCOMPARE(fetcher.fetchText(server.url("/h.asp?id=1")), expected);
    }

    void fetchSendsEscapedTextItCannotKeep()
    {
        QByteArray seen;
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                seen += socket->readAll();
                socket->write(httpReply(200, "0"));
                socket->disconnectFromHost();
            });
        });
        NetworkUrlFetcher fetcher(3000);
        QCOMPARE(fetcher.fetchText(QStringLiteral("http://127.0.0.1:%1/tj/dl.asp?user=%u5F20").arg(server.serverPort())),
                 QString("0"));
        QVERIFY2(seen.startsWith("GET /tj/dl.asp?user=%25u5F20 "), seen.constData());
    }

    void fetchGivesUpAfterItsTimeoutAndRefusesOtherSchemes()
    {
        OneReplyServer silent{QByteArray()};
        NetworkUrlFetcher fetcher(400);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(fetcher.fetchText(silent.url()), QString());
        QVERIFY(timer.elapsed() < 3000);

        QCOMPARE(fetcher.fetchText("file:///etc/passwd"), QString());
        QCOMPARE(fetcher.fetchText("not a url at all"), QString());
        QCOMPARE(fetcher.fetchText("http://127.0.0.1:1/"), QString());   // nothing listens there
    }

    void fileDialogFilter()
    {
        QCOMPARE(QtDialogs::qtFilter("影音文件|*.rm;*.rmvb;*wma|所有文件|*.*"),
                 QString::fromUtf8("影音文件 (*.rm *.rmvb *wma);;所有文件 (*.*)"));
        QCOMPARE(QtDialogs::qtFilter(""), QString());
    }
};

QTEST_MAIN(TestPlatformServices)
#include "test_platform_services.moc"
