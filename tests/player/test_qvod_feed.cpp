// A "qvod://" media fed to the player by the terminal (a double here): what it opens, the
// phase its state code comes from, and how it comes back after the terminal died.
#include "platform/doubles/FakeTerminalLink.h"
#include "platform/mpv/QvodFeed.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Download = PlaybackFacts::Download;
using State = TerminalStatus::State;
// Both enums are used as QTest data columns and QFETCH types, which need them declared as
// metatypes.
Q_DECLARE_METATYPE(PlaybackFacts::Download)
Q_DECLARE_METATYPE(TerminalStatus::State)

namespace {

// The file name a.mp4 in this address is the same one the finished-media test writes and the
// refusal reasons mention.
const QString Address = "qvod://10|" + QString(40, 'a') + "|a.mp4|";

// Fills only the fields most tests vary, so problem, diskFull and peers keep their defaults unless
// a test sets them afterwards.
TerminalStatus status(State state, int rate = 0, int progress = 0, bool waiting = false)
{
    TerminalStatus s;
    s.state = state;
    s.rateKBps = rate;
    s.progress = progress;
    s.waiting = waiting;
    return s;
}

} // namespace

class TestQvodFeed : public QObject
{
    Q_OBJECT
private slots:
    // The terminal's state is not copied one for one: Downloading with waiting set becomes Waiting
    // instead of Receiving, the terminal's own Lost becomes Reconnecting, and Complete stays
    // Complete even when no file path is given.
    void phaseFollowsTheTerminal_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<Download>("phase");
        QTest::newRow("metadata") << State::Metadata << false << Download::Metadata;
        QTest::newRow("connecting") << State::Connecting << false << Download::Connecting;
        QTest::newRow("downloading") << State::Downloading << false << Download::Receiving;
        QTest::newRow("piece under the position missing") << State::Downloading << true << Download::Waiting;
        QTest::newRow("peers lost") << State::Lost << false << Download::Reconnecting;
        QTest::newRow("complete, file not on disk") << State::Complete << false << Download::Complete;
        QTest::newRow("given up") << State::Failed << false << Download::Failed;
    }
    void phaseFollowsTheTerminal()
    {
        QFETCH(State, state);
        QFETCH(bool, waiting);
        QFETCH(Download, phase);
        FakeTerminalLink terminal;
        // Starting in Metadata makes start() announce the http source once; the status under test
        // is set only afterwards.
        terminal.statuses[Address] = status(State::Metadata);
        QvodFeed feed(terminal, QvodAddress::parse(Address), nullptr);
        QSignalSpy ready(&feed, &QvodFeed::sourceReady);
        feed.start();
        QCOMPARE(ready.size(), 1);
        // The flag is false on the first announcement; the restart test expects true on the
        // second.
        QCOMPARE(ready.first().first().toBool(), false);
        QCOMPARE(feed.source(), QString("http://127.0.0.1:1/token1/hash"));
        // Exactly one add request in play mode, made during start().
        QCOMPARE(terminal.requests, QStringList{"add:" + Address + ":play"});

        terminal.statuses[Address] = status(state, 37, 512, waiting);
        // The rate goes from 0 to 37, so once it reads 37 the feed has polled the new status; the
        // other fields are then read from that same poll.
        QTRY_COMPARE(feed.rateKBps(), 37);
        QCOMPARE(feed.phase(), phase);
        QCOMPARE(feed.progressPermille(), 512);
        // A status change alone does not announce the source again.
        QCOMPARE(ready.size(), 1);
        // A refusal text exists only for the Failed row.
        QCOMPARE(feed.refusal().isEmpty(), state != State::Failed);
    }

    void finishedMediaPlaysFromItsFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("a.mp4"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("0123456789");
        file.close();
        // The terminal names the file it filled.
        FakeTerminalLink terminal;
        // With a file path named, the source is the local file and not the http address.
        terminal.filePath = file.fileName();
        terminal.statuses[Address] = status(State::Complete, 0, 1000);
        QvodFeed feed(terminal, QvodAddress::parse(Address), nullptr);
        feed.start();
        QCOMPARE(feed.source(), file.fileName());
        QCOMPARE(feed.progressPermille(), 1000);
        // The terminal may go: the file plays on.
        terminal.running = false;
        // Two poll periods give the feed two chances to notice the terminal is gone; a complete
        // media stays Complete here, whereas the next test shows a downloading one going to Lost.
        QTest::qWait(QvodFeed::PollMs * 2);
        QCOMPARE(feed.phase(), Download::Complete);
    }

    void terminalThatDiedIsAskedForAndTheMediaComesBack()
    {
        FakeTerminalLink terminal;
        terminal.statuses[Address] = status(State::Downloading, 80, 300);
        QvodFeed feed(terminal, QvodAddress::parse(Address), nullptr);
        QSignalSpy ready(&feed, &QvodFeed::sourceReady);
        QSignalSpy needed(&feed, &QvodFeed::terminalNeeded);
        feed.start();
        QCOMPARE(feed.phase(), Download::Receiving);

        terminal.running = false;
        // A dead terminal gives Lost, which is distinct from Reconnecting (the terminal's own Lost
        // state).
        QTRY_COMPARE(feed.phase(), Download::Lost);
        // At least one, because terminalNeeded may be emitted again on later polls while the
        // terminal stays down.
        QVERIFY(needed.size() >= 1);
        // A dead terminal's rate reads as 0, not the last known 80.
        QCOMPARE(feed.rateKBps(), 0);
        // No new source while the terminal is down.
        QCOMPARE(ready.size(), 1);

        terminal.running = true;   // started again, with a new port and token
        // The terminal's return is announced as a second sourceReady; the new token shows the
        // source was fetched again, not reused.
        QTRY_COMPARE(ready.size(), 2);
        QCOMPARE(ready.last().first().toBool(), true);
        QCOMPARE(feed.source(), QString("http://127.0.0.1:1/token2/hash"));
        QCOMPARE(feed.phase(), Download::Receiving);
    }

    void terminalNotYetThereIsWaitedFor()
    {
        FakeTerminalLink terminal;
        terminal.running = false;
        QvodFeed feed(terminal, QvodAddress::parse(Address), nullptr);
        QSignalSpy ready(&feed, &QvodFeed::sourceReady);
        QSignalSpy needed(&feed, &QvodFeed::terminalNeeded);
        feed.start();
        // A terminal missing at start still gives Connecting, one synchronous terminalNeeded, and
        // no source.
        QCOMPARE(feed.phase(), Download::Connecting);
        QCOMPARE(needed.size(), 1);
        QVERIFY(feed.source().isEmpty());
        terminal.running = true;
        QTRY_COMPARE(ready.size(), 1);
        // When the terminal appears later, this is still the first announcement, so the flag is
        // false.
        QCOMPARE(ready.first().first().toBool(), false);
    }

    // What the strip says when the terminal gives a media up: its reason, or a full disk in the
    // client's own words.
    void aMediaGivenUpSaysWhy_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the terminal's reason") << "the media does not match its address" << false
                                               << "the media does not match its address";
        // An empty reason falls back to a fixed English text.
        QTest::newRow("no reason") << "" << false << "terminal gave the media up";
        // diskFull set replaces the terminal's text with the client's own message; the problem
        // string is not shown.
        QTest::newRow("a full disk") << "the download folder's disk is full (a.mp4 file_write error)" << true
                                     << "下载目录所在的磁盘已满，无法继续下载。";
    }

    void aMediaGivenUpSaysWhy()
    {
        QFETCH(QString, problem);
        QFETCH(bool, diskFull);
        QFETCH(QString, refusal);
        FakeTerminalLink terminal;
        terminal.statuses[Address] = status(State::Downloading);
        QvodFeed feed(terminal, QvodAddress::parse(Address), nullptr);
        feed.start();
        TerminalStatus failed = status(State::Failed);
        failed.problem = problem;
        failed.diskFull = diskFull;
        // The failure arrives on a later poll after a normal start, so QTRY waits for the feed to
        // see it.
        terminal.statuses[Address] = failed;
        QTRY_COMPARE(feed.phase(), Download::Failed);
        QCOMPARE(feed.refusal(), refusal);
    }

    void terminalRefusingTheMediaEndsIt()
    {
        FakeTerminalLink terminal;
        terminal.refusals[Address] = "a.mp4 exists and was not downloaded here";
        QvodFeed feed(terminal, QvodAddress::parse(Address), nullptr);
        QSignalSpy ready(&feed, &QvodFeed::sourceReady);
        feed.start();
        // A refused add ends the media at once inside start(), with the terminal's reason as the
        // refusal.
        QCOMPARE(feed.phase(), Download::Failed);
        QCOMPARE(feed.refusal(), QString("a.mp4 exists and was not downloaded here"));
        QTest::qWait(QvodFeed::PollMs * 2);
        // Over two poll periods the refused media is not added again.
        QCOMPARE(terminal.requests.size(), 1);   // not asked again
        QCOMPARE(ready.size(), 0);
    }

    void mediaWithoutPeersIsToldAfterAWhileAndGoesOn()
    {
        FakeTerminalLink terminal;
        terminal.statuses[Address] = status(State::Connecting);
        QvodFeed feed(terminal, QvodAddress::parse(Address), nullptr);
        // Waits of 800 and 3000 below are chosen around this 1500.
        feed.setNoPeerWait(1500);
        feed.start();
        QVERIFY(!feed.findsNoPeer());
        QTest::qWait(800);
        // At 800 of 1500 milliseconds the wait has not run out.
        QVERIFY(!feed.findsNoPeer());   // not yet a while
        // The timeout leaves room for 1500 plus the polling delay.
        QTRY_VERIFY_WITH_TIMEOUT(feed.findsNoPeer(), 3000);
        QCOMPARE(feed.phase(), Download::Connecting);   // still looking: nothing given up
        QVERIFY(feed.refusal().isEmpty());

        // A peer found ends it; once that peer is gone, a new while without one is told again.
        TerminalStatus withPeer = status(State::Downloading, 20, 10);
        withPeer.peers = 1;
        terminal.statuses[Address] = withPeer;
        // One peer in the status clears the flag.
        QTRY_VERIFY(!feed.findsNoPeer());
        terminal.statuses[Address] = status(State::Lost, 0, 10);
        QTest::qWait(800);
        // 800 milliseconds after losing the peer the flag is still clear, so the wait restarts
        // from the loss and not from start().
        QVERIFY(!feed.findsNoPeer());
        QTRY_VERIFY_WITH_TIMEOUT(feed.findsNoPeer(), 3000);

        // A whole media needs no peer.
        terminal.statuses[Address] = status(State::Complete, 0, 1000);
        // Complete clears the flag although the status has no peers.
        QTRY_VERIFY(!feed.findsNoPeer());
    }
};

// The event loop provides the ticks the feed's polling and the QTRY macros rely on.
QTEST_MAIN(TestQvodFeed)
#include "test_qvod_feed.moc"
