// The client's next-episode lookup against the demo portal turned hostile through its test
// control: replies with a line break and a forged history line, "&&&", a NUL, or a body
// that never ends. Each counts as a failed lookup, in bounded time, and nothing reaches the
// history or its page; the episode's own line stays as it was.
#include "MainWindowFixture.h"
#include "PortalProcess.h"
#include "platform/qt/NetworkUrlFetcher.h"
#include "playback/Continuation.h"

#include <QElapsedTimer>
#include <QtTest>

class TestEndToEndHostilePortal : public QObject
{
    Q_OBJECT
private slots:
    void hostileNextEpisodeReplies_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("line break and a forged line") << "crlf";
        QTest::newRow("field separator") << "amp";
        QTest::newRow("NUL") << "nul";
        QTest::newRow("a body without an end") << "endless";
    }
    void hostileNextEpisodeReplies()
    {
        QFETCH(QString, mode);
        PortalProcess portal({"--control", "h.asp=" + mode});
        QVERIFY(portal.isReady());
        qputenv("ZORBIDUD_SERVICE_URL", portal.baseUrl().toUtf8());
        MainWindowFixture f;
        NetworkUrlFetcher fetcher(5000);
        f.fake.fetcher.answer = [&fetcher](const QString &url) { return fetcher.fetchText(url); };

        f.view(1)->navigate("razeri://qvod&&&http%3A//127.0.0.1/qvod/t101e01.mp4&&&%u661F&&&e1&&&101&&&1&&&1");
        const QByteArray recorded = f.home.read("date.dat");
        QVERIFY(recorded.startsWith("101|%u661F|e1|"));

        QElapsedTimer clock;
        clock.start();
        f.window->continuation().NextEpisodeLookup();
        QVERIFY2(clock.elapsed() < 4000, "the lookup waited for the end of an endless reply");
        QCOMPARE(f.state().NextEpisodeLink, QString("3"));
        QCOMPARE(f.state().NextMediaUrl, QString("0"));

        // The end of the episode goes on as after any failed lookup; nothing forged is kept.
        f.window->continuation().Timer2_Timer();
        QCOMPARE(f.view(5)->loads.last(), portal.baseUrl() + "pp.htm?101-1-1-%u661F-12");
        QCOMPARE(f.home.read("date.dat"), recorded);
        QVERIFY(!f.home.read("c.htm").contains("666"));
        qunsetenv("ZORBIDUD_SERVICE_URL");
    }
};

QTEST_MAIN(TestEndToEndHostilePortal)
#include "test_e2e_hostile_portal.moc"
