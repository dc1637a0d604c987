// Requests to end the program from outside arrive as one signal on the event loop
// instead of killing the program on the spot.
#include "app/QuitSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

class QuitSignalsTest : public QObject
{
    Q_OBJECT
private slots:
    void eachRequestArrivesOnTheEventLoop()
    {
        QuitSignals quitSignals;
        QSignalSpy spy(&quitSignals, &QuitSignals::quitRequested);
        for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
            spy.clear();
            QVERIFY(::raise(signalNumber) == 0);
            // Still alive here: the request waits for the event loop.
            QCOMPARE(spy.count(), 0);
            QVERIFY(spy.wait(5000));
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.at(0).at(0).toInt(), signalNumber);
        }
    }
};

QTEST_GUILESS_MAIN(QuitSignalsTest)
#include "test_quit_signals.moc"
