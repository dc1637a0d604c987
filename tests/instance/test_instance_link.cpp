/*
 * Tests a local-socket single-instance link. One copy claims a socket name as the first copy, and
 * later copies, started as real processes of INSTANCE_COPY_PROGRAM, hand it their command line,
 * which the first copy emits as executeRequested. initTestCase points the runtime folder at a
 * temporary directory, and uniqueName gives every test its own socket path inside it. startCopy
 * and finishCopy run a copy and collect the lines it prints: "first", "sent", "not sent" and
 * "received <base64>", plus "exit N" on failure. The raw-socket tests write frames by hand: a
 * four-byte big-endian length and the bytes, answered by an acknowledgement byte 0x06 that the
 * sender must confirm.
 */
#include "core/text/FileNameText.h"
#include "platform/local/LocalInstanceLink.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <utility>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <poll.h>
#include <fcntl.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// A length header as the link frames its messages.
QByteArray Header(quint32 length)
{
    // Four zero bytes are overwritten most significant byte first, so Header(5) is 00 00 00 05 and
    // Header(0xffffffff) is four 0xff bytes.
    QByteArray header(4, '\0');
    qToBigEndian(length, header.data());
    return header;
}

// The command lines a first copy reported, decoded.
QStringList ReceivedBy(const QStringList &report)
{
    // Only "received " lines count. Lines such as "first" are skipped, and the order the first
    // copy printed is kept.
    QStringList received;
    for (const QString &line : report) {
        // "received " is nine characters, so mid(9) is the base64 payload. Its bytes go through
        // FileNameFromBytes so non-UTF-8 names compare equal to the strings the link emits.
        if (line.startsWith("received "))
            received << FileNameFromBytes(QByteArray::fromBase64(line.mid(9).toLatin1()));
    }
    return received;
}
}

// Copies of the client started as real processes find the first copy over the local
// socket and hand it their command line, in a private runtime folder.
class TestInstanceLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // XDG_RUNTIME_DIR must be set before any link is made. Copies inherit it because startCopy
        // starts from the system environment.
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        // socketPath builds paths under m_runtime, so this checks that Qt's runtime location
        // really resolves to that directory.
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), m_runtime.path());
    }

    // The cap is 64 KiB of encoded bytes, not characters. 中 is three bytes in UTF-8, so 20 × 1024
    // of them is 61440 bytes and is delivered.
    void handsCommandLineOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<QString>("text");
        QTest::newRow("no arguments") << QStringList{} << true << "";
        QTest::newRow("media path") << QStringList{"/media/a.rmvb"} << true << "/media/a.rmvb";
        // An argument with spaces arrives quoted, while an argument that already carries quotes is
        // passed as it stands.
        QTest::newRow("path with spaces") << QStringList{"/media/My Films/a b.mkv"} << true << "\"/media/My Films/a b.mkv\"";
        QTest::newRow("quotes") << QStringList{"\"zorb://abc-12/\"", "x"} << true << "\"zorb://abc-12/\" x";
        QTest::newRow("chinese") << QStringList{"/视频/第一集.rmvb"} << true << "/视频/第一集.rmvb";
        QTest::newRow("60 KiB") << QStringList{QString(20 * 1024, u'中')} << true << QString(20 * 1024, u'中');
        QTest::newRow("exactly the cap") << QStringList{QString(64 * 1024, u'a')} << true << QString(64 * 1024, u'a');
        QTest::newRow("one byte over the cap") << QStringList{QString(64 * 1024 + 1, u'a')} << false << "";
        // 21846 × 3 = 65538 bytes, two over 65536, although the string is only 21846 characters
        // long.
        QTest::newRow("over the cap in bytes, not in characters") << QStringList{QString(21846, u'中')} << false << "";
        QTest::newRow("zorb link") << QStringList{"zorb://abc-12/"} << true << "zorb://abc-12/";
    }
    void handsCommandLineOnce()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, delivered);
        QFETCH(QString, text);
        const QString name = uniqueName();
        LocalInstanceLink first(name);
        QVERIFY(first.claimFirstCopy());
        QStringList received;
        QList<QThread *> threads;
        // The thread of each emission is recorded so the loop below can require that every
        // emission happens on the application thread.
        connect(&first, &InstanceLink::executeRequested, this, [&](const QString &commandLine) {
            received << commandLine;
            threads << QThread::currentThread();
        });

        auto copy = startCopy(name, arguments);
        // A refused hand-off must also print an error, because finishCopy appends "silent failure"
        // when standard error is empty.
        QCOMPARE(finishCopy(*copy), (delivered ? QStringList{"sent"} : QStringList{"not sent", "exit 1"}));
        // Time for a late or duplicate emission to arrive, so the comparison below would catch it.
        QTest::qWait(100);
        QCOMPARE(received, delivered ? QStringList{text} : QStringList{});
        for (QThread *thread : threads)
            QCOMPARE(thread, qApp->thread());
    }

    // Raw byte streams are written to the first copy's socket with no real copy involved.
    // "confirm" chooses whether the test answers the acknowledgement.
    void dropsBadMessages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("well formed") << Header(5) + "hello" << true << QStringList{"hello"};
        // The same well-formed message yields nothing when unconfirmed, so delivery waits for the
        // sender's confirmation.
        QTest::newRow("never confirmed: the sender gave up") << Header(5) + "hello" << false << QStringList{};
        // After confirming, the test writes a second frame with "b", which must be ignored.
        QTest::newRow("only the first message of a connection")
            << Header(1) + "a" << true << QStringList{"a"};
        QTest::newRow("over the cap") << Header(64 * 1024 + 1) + QByteArray(64 * 1024 + 1, 'a') << true << QStringList{};
        QTest::newRow("huge length") << Header(0xffffffffu) + "abc" << true << QStringList{};
        // The header promises 100 bytes but only ten follow before the disconnect.
        QTest::newRow("cut short") << Header(100) + "only ten b" << true << QStringList{};
        QTest::newRow("half a header") << QByteArray(2, '\0') << true << QStringList{};
        QTest::newRow("not UTF-8 keeps its bytes") << Header(3) + "a\xff\xfe" << true
                                                  << QStringList{FileNameFromBytes("a\xff\xfe")};
        QTest::newRow("nothing") << QByteArray() << true << QStringList{};
    }
    void dropsBadMessages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, confirm);
        QFETCH(QStringList, received);
        const QString name = uniqueName();
        LocalInstanceLink first(name);
        QVERIFY(first.claimFirstCopy());
        QSignalSpy requests(&first, &InstanceLink::executeRequested);

        QLocalSocket raw;
        raw.connectToServer(socketPath(name));
        QVERIFY(raw.waitForConnected(1000));
        raw.write(bytes);
        // A sender confirms the acknowledgement, and anything after that is not read.
        if (confirm) {
            // The first copy runs on this thread: wait with events running.
            QTest::qWaitFor([&] { return raw.bytesAvailable() > 0 || raw.state() != QLocalSocket::ConnectedState; }, 2000);
            // 0x06 is the acknowledgement. The confirmation byte is followed by a second frame so
            // that frame's absence from "received" proves it was not read.
            if (raw.read(1) == "\x06")
                raw.write("\x06" + Header(1) + "b");
        }
        raw.disconnectFromServer();
        // The link closes its side, so waiting for the unconnected state shows it has finished
        // with this connection.
        QTRY_COMPARE_WITH_TIMEOUT(raw.state(), QLocalSocket::UnconnectedState, 20000);
        QTest::qWait(100);
        QStringList got;
        // The first argument of each recorded executeRequested is the command line.
        for (const QList<QVariant> &request : std::as_const(requests))
            got << request.at(0).toString();
        QCOMPARE(got, received);

        // The running copy still takes the next hand-off.
        requests.clear();
        auto copy = startCopy(name, {"still-here"});
        QCOMPARE(finishCopy(*copy), QStringList{"sent"});
        QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, 20000);
        QCOMPARE(requests.at(0).at(0).toString(), QString("still-here"));
    }

    // An open connection that never sends anything must not stop the next copy's hand-off.
    void silentConnectionDoesNotHoldOthers()
    {
        const QString name = uniqueName();
        LocalInstanceLink first(name);
        QVERIFY(first.claimFirstCopy());
        QSignalSpy requests(&first, &InstanceLink::executeRequested);
        QLocalSocket silent;
        silent.connectToServer(socketPath(name));
        QVERIFY(silent.waitForConnected(1000));

        auto copy = startCopy(name, {"past-the-silent-one"});
        QCOMPARE(finishCopy(*copy), QStringList{"sent"});
        QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, 20000);
        QCOMPARE(requests.at(0).at(0).toString(), QString("past-the-silent-one"));
        // The running copy ends the silent connection by itself.
        QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState, 20000);
        // Closing the silent connection must not produce a request.
        QCOMPARE(requests.size(), 1);
    }

    void handOffWhileHandlingAnother()
    {
        const QString name = uniqueName();
        LocalInstanceLink first(name);
        QVERIFY(first.claimFirstCopy());
        QStringList received;
        QStringList secondReport;
        // The handler of the first hand-off runs events (as a blocking fetch does) while
        // another copy hands its command line over.
        connect(&first, &InstanceLink::executeRequested, this, [&](const QString &commandLine) {
            received << commandLine;
            if (received.size() == 1) {
                // finishCopy waits through QSignalSpy::wait, which runs events, so the second
                // hand-off arrives while this handler is still on the stack.
                auto second = startCopy(name, {"two"});
                secondReport = finishCopy(*second);
            }
        });
        auto copy = startCopy(name, {"one"});
        QCOMPARE(finishCopy(*copy), QStringList{"sent"});
        // secondReport is only filled inside the handler, so this waits for the nested hand-off to
        // finish.
        QTRY_COMPARE_WITH_TIMEOUT(secondReport, QStringList{"sent"}, 20000);
        QTest::qWait(100);
        // Both command lines arrive exactly once, in the order they were sent.
        QCOMPARE(received, (QStringList{"one", "two"}));
    }

    void copiesStartingTogetherHaveOneFirst_data()
    {
        QTest::addColumn<int>("copies");
        QTest::newRow("two copies") << 2;
        QTest::newRow("three copies") << 3;
    }
    void copiesStartingTogetherHaveOneFirst()
    {
        QFETCH(int, copies);
        // Five rounds, each with a new socket name, give the race several chances to produce zero
        // or two first copies.
        for (int round = 0; round < 5; ++round) {
            const QString name = uniqueName();
            QProcessEnvironment together;
            // A shared start time 500 ms ahead lets all copies begin claiming at about the same
            // moment. ZORB_EXPECT is copies − 1, the number of hand-offs the first copy is given.
            together.insert("ZORB_START_AT", QString::number(QDateTime::currentMSecsSinceEpoch() + 500));
            together.insert("ZORB_EXPECT", QString::number(copies - 1));
            std::vector<std::unique_ptr<QProcess>> started;
            for (int i = 0; i < copies; ++i)
                started.push_back(startCopy(name, {QString("copy-%1").arg(i)}, together));

            int firsts = 0;
            QStringList handedOn;
            QStringList received;
            for (int i = 0; i < copies; ++i) {
                const QStringList report = finishCopy(*started[i]);
                // value(0) is empty for a copy that printed nothing, so such a copy falls into the
                // else branch and fails the comparison.
                if (report.value(0) == "first") {
                    ++firsts;
                    received = ReceivedBy(report);
                } else {
                    QCOMPARE(report, QStringList{"sent"});
                    handedOn << QString("copy-%1").arg(i);
                }
            }
            QCOMPARE(firsts, 1);
            received.sort();
            // handedOn is built in index order and, with at most three copies, "copy-0" to
            // "copy-2" already sort that way.
            QCOMPARE(received, handedOn);
        }
    }

    void senderGivesUpWithoutAnswer_data()
    {
        QTest::addColumn<bool>("frozenFirstCopy");
        QTest::newRow("no copy listens") << false;
        QTest::newRow("the first copy never answers") << true;
    }
    void senderGivesUpWithoutAnswer()
    {
        QFETCH(bool, frozenFirstCopy);
        const QString name = uniqueName();
        // This thread blocks in the hand-off, so a server here accepts but never reads.
        QLocalServer frozen;
        if (frozenFirstCopy)
            QVERIFY(frozen.listen(socketPath(name)));
        // The second argument is 1500, and the test expects the sender to give up no earlier than
        // 1400 ms and before 4000 ms.
        LocalInstanceLink later(name, 1500);
        QElapsedTimer clock;
        clock.start();
        // The send must report failure in both rows.
        QVERIFY(!later.sendToFirstCopy("nobody takes this"));
        QVERIFY2(clock.elapsed() >= 1400, qPrintable(QString("gave up after %1 ms").arg(clock.elapsed())));
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString("gave up after %1 ms").arg(clock.elapsed())));
    }

    // Many copies at once, with or without a copy already running: exactly one runs, and
    // every other one's command line reaches it exactly once.
    void storm_data()
    {
        QTest::addColumn<bool>("firstAlreadyRuns");
        QTest::newRow("50 copies while one runs") << true;
        QTest::newRow("51 copies starting together") << false;
    }
    void storm()
    {
        QFETCH(bool, firstAlreadyRuns);
        const int later = 50;
        const QString name = uniqueName();
        QProcessEnvironment expect;
        expect.insert("ZORB_EXPECT", QString::number(later));
        std::unique_ptr<QProcess> running;
        if (firstAlreadyRuns) {
            running = startCopy(name, {}, expect);
            // The lone copy must print "first" before the others start, so it certainly owns the
            // socket.
            QTRY_VERIFY_WITH_TIMEOUT(running->canReadLine(), 20000);
            QCOMPARE(running->readLine().trimmed(), QByteArray("first"));
        }
        QProcessEnvironment together = expect;
        // 1500 ms gives all the copies time to start before the shared start time. A 30000 ms
        // hand-off time keeps senders from giving up while 50 or 51 processes compete.
        together.insert("ZORB_START_AT", QString::number(QDateTime::currentMSecsSinceEpoch() + 1500));
        together.insert("ZORB_HANDOFF_MS", "30000");
        std::vector<std::unique_ptr<QProcess>> copies;
        // 50 copies join a running first copy, or 51 start together so that one of them becomes
        // first and 50 hand over.
        const int count = firstAlreadyRuns ? later : later + 1;
        for (int i = 0; i < count; ++i)
            copies.push_back(startCopy(name, {QString("copy-%1").arg(i)}, together));

        QStringList sent;
        QStringList received;
        // A running first copy holds the received list. Otherwise the copy that reports "first"
        // supplies it inside the loop.
        if (running)
            received = ReceivedBy(finishCopy(*running));
        int firsts = 0;
        for (int i = 0; i < count; ++i) {
            const QStringList report = finishCopy(*copies[i]);
            if (report.value(0) == "first") {
                ++firsts;
                received = ReceivedBy(report);
                continue;
            }
            QCOMPARE(report, QStringList{"sent"});
            sent << QString("copy-%1").arg(i);
        }
        QCOMPARE(firsts, firstAlreadyRuns ? 0 : 1);
        // Exactly 50 copies report "sent", and after sorting their names must match the received
        // lines one for one, so none is lost or duplicated.
        QCOMPARE(sent.size(), later);
        received.sort();
        sent.sort();
        QCOMPARE(received, sent);
    }

    // A first copy that is alive but does not answer (stopped, its backlog full) keeps its
    // place: a later copy says it could not hand over and ends with a failure status, and
    // its command line is never handled, not even once the first copy goes on.
    void stoppedFirstCopyKeepsItsPlace()
    {
        const QString name = uniqueName();
        QProcessEnvironment expect;
        expect.insert("ZORB_EXPECT", "1");
        auto running = startCopy(name, {}, expect);
        QTRY_VERIFY_WITH_TIMEOUT(running->canReadLine(), 20000);
        QCOMPARE(running->readLine().trimmed(), QByteArray("first"));
        // SIGSTOP keeps the process and its listening socket alive while it takes no connections.
        QCOMPARE(::kill(pid_t(running->processId()), SIGSTOP), 0);

        std::vector<std::unique_ptr<QLocalSocket>> backlog;
        // Connections keep completing until the listen backlog is full. A connect that does not
        // finish within 200 ms marks that point, and 400 is only an upper bound.
        for (int i = 0; i < 400; ++i) {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(socketPath(name));
            if (!socket->waitForConnected(200))
                break;
            backlog.push_back(std::move(socket));
        }
        QVERIFY2(backlog.size() < 400, "the backlog never filled");

        QProcessEnvironment quick;
        // A two-second hand-off time keeps the failing copy short.
        quick.insert("ZORB_HANDOFF_MS", "2000");
        auto late = startCopy(name, {"late"}, quick);
        QCOMPARE(finishCopy(*late), (QStringList{"not sent", "exit 1"}));

        // Destroying the sockets closes the backlog connections before the first copy resumes.
        backlog.clear();
        QCOMPARE(::kill(pid_t(running->processId()), SIGCONT), 0);
        auto next = startCopy(name, {"next"});
        QCOMPARE(finishCopy(*next), QStringList{"sent"});
        // ZORB_EXPECT was 1, so the resumed copy ends after one hand-off, and that hand-off must
        // be "next", never "late".
        QCOMPARE(ReceivedBy(finishCopy(*running)), QStringList{"next"});
    }

    void fileNameThatIsNotUtf8ArrivesByteForByte()
    {
        const QString name = uniqueName();
        LocalInstanceLink first(name);
        QVERIFY(first.claimFirstCopy());
        QSignalSpy requests(&first, &InstanceLink::executeRequested);
        // The bytes go straight into the copy's argv, as a file manager would pass them.
        auto copy = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZORB_INSTANCE_NAME", name);
        copy->setProcessEnvironment(environment);
        // The shell passes printf's output as a single argument: octal 351 and 377 are the bytes
        // 0xE9 and 0xFF, which are not valid UTF-8.
        copy->start("/bin/sh", {"-c", "exec \"$0\" \"$(printf '/v/caf\\351 \\377.mp4')\"", INSTANCE_COPY_PROGRAM});
        QCOMPARE(finishCopy(*copy), QStringList{"sent"});
        QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, 20000);
        // The space makes the argument quoted, and FileNameToBytes must give back the exact
        // original bytes.
        QCOMPARE(FileNameToBytes(requests.at(0).at(0).toString()), QByteArray("\"/v/caf\xE9 \xFF.mp4\""));
    }

    void staleSocketFileDoesNotStopNewFirstCopy()
    {
        const QString name = uniqueName();
        auto crashing = startCopy(name, {});
        QTRY_VERIFY_WITH_TIMEOUT(crashing->canReadLine(), 20000);
        QCOMPARE(crashing->readLine().trimmed(), QByteArray("first"));
        // QProcess::kill sends SIGKILL, so the copy gets no chance to remove its socket file.
        crashing->kill();
        QVERIFY(crashing->waitForFinished(5000));
        QVERIFY2(QFileInfo::exists(socketPath(name)), "a killed copy leaves its socket file behind");

        LocalInstanceLink next(name);
        // The new link must claim the name even though a file already exists at the socket path.
        QVERIFY(next.claimFirstCopy());
        QSignalSpy requests(&next, &InstanceLink::executeRequested);
        auto copy = startCopy(name, {"after-the-crash"});
        QCOMPARE(finishCopy(*copy), QStringList{"sent"});
        QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, 20000);
        QCOMPARE(requests.at(0).at(0).toString(), QString("after-the-crash"));
    }

    // Another program of the same user opens idle connections until the running copy has no
    // descriptor left: its socket is lost when an accept fails (EMFILE). It closes the idle
    // ones after a few seconds, listens again, and the next copy hands its command line over.
    void survivesRunningOutOfDescriptors()
    {
        const QString name = uniqueName();
        LocalInstanceLink first(name);
        QVERIFY(first.claimFirstCopy());
        QSignalSpy requests(&first, &InstanceLink::executeRequested);

        rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        rlimit low = old;
        // The soft limit becomes the number of descriptors open now plus 30, so a few dozen
        // accepted connections exhaust this process.
        low.rlim_cur = rlim_t(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size() + 30);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(socketPath(name)).constData(), sizeof(address.sun_path) - 1);
        int report[2];
        // The pipe carries one byte from the forked flooder. O_CLOEXEC keeps it out of the copies
        // that QProcess starts later.
        QCOMPARE(::pipe2(report, O_CLOEXEC), 0);
        // The limit is lowered before the fork, and the child raises it back for itself so only
        // this process runs short.
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
        const pid_t flood = ::fork();
        // The forked child floods the socket. It runs no Qt code and ends with _exit.
        if (flood == 0) {
            ::setrlimit(RLIMIT_NOFILE, &old);
            auto connectOnce = [&address] {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                // A non-blocking connect may be in progress rather than refused. Such sockets stay
                // open and hold an accepted descriptor, while only ENOENT or ECONNREFUSED count as
                // nobody listening.
                const bool refused = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0
                    && (errno == ENOENT || errno == ECONNREFUSED);
                if (refused)
                    ::close(fd);
                return refused;
            };
            // 300 attempts is far more than the 30 spare descriptors.
            for (int i = 0; i < 300; ++i)
                connectOnce();
            // Tells the test when nobody listens any more.
            for (int i = 0; i < 50; ++i) {
                ::usleep(100000);
                // Polling every 100 ms for up to five seconds, the child writes "L" once the
                // socket stops taking connections.
                if (connectOnce()) {
                    (void)!::write(report[1], "L", 1);
                    break;
                }
            }
            ::sleep(60);
            ::_exit(0);
        }
        ::close(report[1]);
        // The guard kills and reaps the flooder, closes the pipe and restores the descriptor
        // limit, even when a check fails.
        const auto restore = qScopeGuard([&] {
            ::kill(flood, SIGKILL);
            ::waitpid(flood, nullptr, 0);
            ::close(report[0]);
            ::setrlimit(RLIMIT_NOFILE, &old);
        });
        QVERIFY(flood > 0);
        pollfd lost {report[0], POLLIN, 0};
        // A zero-timeout poll returns 1 once the "L" byte can be read, meaning the link has lost
        // its socket.
        QTRY_VERIFY_WITH_TIMEOUT(::poll(&lost, 1, 0) == 1, 10000);

        // The running copy hangs up on the idle connections and listens again.
        QTest::qWait(6000);
        auto copy = startCopy(name, {"after-the-flood"});
        QCOMPARE(finishCopy(*copy), QStringList{"sent"});
        QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, 20000);
        QCOMPARE(requests.at(0).at(0).toString(), QString("after-the-flood"));
    }

    // The socket file must belong to the current user and have no group or other permission bits.
    void socketIsOnlyForThisUser()
    {
        const QString name = uniqueName();
        LocalInstanceLink first(name);
        QVERIFY(first.claimFirstCopy());
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(socketPath(name)).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_uid, ::getuid());
        QCOMPARE(info.st_mode & (S_IRWXG | S_IRWXO), mode_t(0));
    }

private:
    // A counter gives each test a different name in the shared runtime directory, so no socket
    // from an earlier test interferes.
    QString uniqueName() { return QString("link-%1").arg(++m_names); }
    QString socketPath(const QString &name) const { return QDir(m_runtime.path()).filePath(name); }

    // Starts a copy of the client with these arguments on the socket of this name.
    static std::unique_ptr<QProcess> startCopy(const QString &name, const QStringList &arguments,
                                               const QProcessEnvironment &extra = {})
    {
        auto copy = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The extra variables are added first and ZORB_INSTANCE_NAME last, so it always names this
        // socket.
        environment.insert(extra);
        environment.insert("ZORB_INSTANCE_NAME", name);
        copy->setProcessEnvironment(environment);
        // Separate channels keep standard error out of the parsed standard output, so finishCopy
        // can check it on its own.
        copy->setProcessChannelMode(QProcess::SeparateChannels);
        copy->start(INSTANCE_COPY_PROGRAM, arguments);
        return copy;
    }

    // Waits for a copy to end, events running, and gives the lines it printed.
    static QStringList finishCopy(QProcess &copy)
    {
        // A copy that already ended is not waited for. Otherwise it gets 30 seconds before the
        // report becomes "did not end".
        if (copy.state() != QProcess::NotRunning) {
            QSignalSpy finished(&copy, &QProcess::finished);
            if (!finished.wait(30000))
                return {"did not end"};
        }
        // A crash or kill yields "failed" instead of the printed lines.
        if (copy.exitStatus() != QProcess::NormalExit)
            return {"failed"};
        QStringList lines = QString::fromUtf8(copy.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // A nonzero status is appended after the lines, which gives reports such as {"not sent",
        // "exit 1"}.
        if (copy.exitCode() != 0) {
            lines << QString("exit %1").arg(copy.exitCode());
            // A copy that fails says why on standard error.
            if (copy.readAllStandardError().isEmpty())
                lines << "silent failure";
        }
        return lines;
    }

    QTemporaryDir m_runtime;
    int m_names = 0;
};

// The test runs on a QCoreApplication, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestInstanceLink)
#include "test_instance_link.moc"
