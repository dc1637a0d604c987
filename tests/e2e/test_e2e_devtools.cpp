// The real zorbidud program, driven from outside through the web engine's DevTools port,
// the way a user clicks: a title, an episode, the next episode coming by itself, and a
// link handed over by a second copy.
#include "ChildProcess.h"
#include "DevToolsClient.h"
#include "PortalProcess.h"
#include "TempHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The client program in a fresh application folder, with its DevTools port open.
class ClientProcess
{
public:
    ClientProcess(const QString &portalUrl, int devToolsPort)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZORBIDUD_HOME", home.path());
        env.insert("ZORBIDUD_SERVICE_URL", portalUrl);
        env.insert("XDG_DATA_HOME", home.file("xdg-data"));
        env.insert("XDG_CONFIG_HOME", home.file("xdg-config"));
        env.insert("XDG_RUNTIME_DIR", runtime.path());  // its own single-instance socket
        env.insert("QTWEBENGINE_REMOTE_DEBUGGING", QStringLiteral("127.0.0.1:%1").arg(devToolsPort));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(ZORB_CLIENT_PROGRAM));
    }
    ~ClientProcess() { EndChild(process, 10000); }
    // The first line of a file of the application folder.
    QByteArray firstLine(const QString &name) const { return home.read(name).split('\r').first(); }

    TempHome home;
    QTemporaryDir runtime;
    QProcess process;
};

} // namespace

class TestEndToEndDevTools : public QObject
{
    Q_OBJECT
private slots:
    void episodeRoadThroughDevTools()
    {
        PortalProcess portal;
        QVERIFY(portal.isReady());
        const int port = FreeLoopbackPort();
        ClientProcess client(portal.baseUrl(), port);
        QVERIFY(client.process.waitForStarted(10000));
        DevToolsClient pages(port);
        const auto log = [&] { return client.process.readAll().right(2000).constData(); };
        // The home page is in Web1; a title there opens its play page in Web5.
        QTRY_VERIFY2_WITH_TIMEOUT(pages.addressOfView("Web1").endsWith("?31"), log(), 30000);
        auto title = pages.clickOnce("Web1", "a[href^=\"ozlavod://101-\"]");
        QTRY_VERIFY_WITH_TIMEOUT(title(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pages.addressOfView("Web5").contains("pp.htm?101-1-1-"), 20000);

        // An episode clicked there is recorded, listed in the history page and streamed.
        auto episode = pages.clickOnce("Web5", "a[href*=\"&&&101&&&1&&&1\"]");
        QTRY_VERIFY_WITH_TIMEOUT(episode(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(client.firstLine("date.dat").startsWith("101|"), log(), 20000);
        const QString history = pages.pageOfView("Web3");
        QTRY_VERIFY_WITH_TIMEOUT(pages.evaluate(history, "document.body.innerText").toString().contains(
                                     QString::fromUtf8("星河旅人")),
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(client.home.file("player/downloads/t101e01.mp4")), 20000);

        // At its end the next episode starts by itself.
        QTRY_VERIFY2_WITH_TIMEOUT(
            client.firstLine("date.dat").startsWith("101|%u661F%u6CB3%u65C5%u4EBA|%u7B2C02%u96C6|"),
            client.firstLine("date.dat").constData(), 40000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(client.home.file("player/downloads/t101e02.mp4")), 20000);

        // A "zorb://" link given to a second copy opens its play page in the running one.
        QProcess secondCopy;
        secondCopy.setProcessEnvironment(client.process.processEnvironment());
        secondCopy.start(QStringLiteral(ZORB_CLIENT_PROGRAM), {"zorb://102-1-1-%u6C5F%u6E56/"});
        QVERIFY(secondCopy.waitForFinished(60000));
        QCOMPARE(secondCopy.exitCode(), 0);
        // The play page is asked for with the escape form as written.
        QTRY_VERIFY2_WITH_TIMEOUT(pages.addressOfView("Web5").contains("pp.htm?102-1-1-%u6C5F%u6E56"),
                                  qPrintable(pages.addressOfView("Web5")), 20000);
        QCOMPARE(client.process.state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestEndToEndDevTools)
#include "test_e2e_devtools.moc"
