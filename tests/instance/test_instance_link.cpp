#include "platform/local/LocalInstanceLink.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A length header as the link frames its messages.
QByteArray Header(quint32 length)
{
    QByteArray header(4, '\0');
    qToBigEndian(length, header.data());
    return header;
}

// The command lines a first copy reported, decoded.
QStringList ReceivedBy(const QStringList &report)
{
    QStringList received;
    for (const QString &line : report) {
        if (line.startsWith("received "))
            received << QString::fromUtf8(QByteArray::fromBase64(line.mid(9).toLatin1()));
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
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), m_runtime.path());
    }

    void handsCommandLineOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<QString>("text");
        QTest::newRow("no arguments") << QStringList{} << true << "";
        QTest::newRow("media path") << QStringList{"/media/a.rmvb"} << true << "/media/a.rmvb";
        QTest::newRow("path with spaces") << QStringList{"/media/My Films/a b.mkv"} << true << "\"/media/My Films/a b.mkv\"";
        QTest::newRow("quotes") << QStringList{"\"zorb://abc-12/\"", "x"} << true << "\"zorb://abc-12/\" x";
        QTest::newRow("chinese") << QStringList{"/视频/第一集.rmvb"} << true << "/视频/第一集.rmvb";
        QTest::newRow("60 KiB") << QStringList{QString(20 * 1024, u'中')} << true << QString(20 * 1024, u'中');
        QTest::newRow("exactly the cap") << QStringList{QString(64 * 1024, u'a')} << true << QString(64 * 1024, u'a');
        QTest::newRow("one byte over the cap") << QStringList{QString(64 * 1024 + 1, u'a')} << false << "";
        QTest::newRow("over the cap in bytes, not in characters") << QStringList{QString(21846, u'中')} << false << "";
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
        connect(&first, &InstanceLink::executeRequested, this, [&](const QString &commandLine) {
            received << commandLine;
            threads << QThread::currentThread();
        });

        auto copy = startCopy(name, arguments);
        QCOMPARE(finishCopy(*copy), QStringList{delivered ? "sent" : "not sent"});
        QTest::qWait(100);
        QCOMPARE(received, delivered ? QStringList{text} : QStringList{});
        for (QThread *thread : threads)
            QCOMPARE(thread, qApp->thread());
    }

    void dropsBadMessages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("well formed") << Header(5) + "hello" << QStringList{"hello"};
        QTest::newRow("only the first message of a connection")
            << Header(1) + "a" + Header(1) + "b" << QStringList{"a"};
        QTest::newRow("over the cap") << Header(64 * 1024 + 1) + QByteArray(64 * 1024 + 1, 'a') << QStringList{};
        QTest::newRow("huge length") << Header(0xffffffffu) + "abc" << QStringList{};
        QTest::newRow("cut short") << Header(100) + "only ten b" << QStringList{};
        QTest::newRow("half a header") << QByteArray(2, '\0') << QStringList{};
        QTest::newRow("not UTF-8") << Header(3) + "a\xff\xfe" << QStringList{};
        QTest::newRow("nothing") << QByteArray() << QStringList{};
    }
    void dropsBadMessages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, received);
        const QString name = uniqueName();
        LocalInstanceLink first(name);
        QVERIFY(first.claimFirstCopy());
        QSignalSpy requests(&first, &InstanceLink::executeRequested);

        QLocalSocket raw;
        raw.connectToServer(socketPath(name));
        QVERIFY(raw.waitForConnected(1000));
        raw.write(bytes);
        raw.disconnectFromServer();
        QTRY_COMPARE_WITH_TIMEOUT(raw.state(), QLocalSocket::UnconnectedState, 20000);
        QTest::qWait(100);
        QStringList got;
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
                auto second = startCopy(name, {"two"});
                secondReport = finishCopy(*second);
            }
        });
        auto copy = startCopy(name, {"one"});
        QCOMPARE(finishCopy(*copy), QStringList{"sent"});
        QTRY_COMPARE_WITH_TIMEOUT(secondReport, QStringList{"sent"}, 20000);
        QTest::qWait(100);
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
        for (int round = 0; round < 5; ++round) {
            const QString name = uniqueName();
            QProcessEnvironment together;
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
        LocalInstanceLink later(name);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!later.sendToFirstCopy("nobody takes this"));
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString("gave up after %1 ms").arg(clock.elapsed())));
    }

    void staleSocketFileDoesNotStopNewFirstCopy()
    {
        const QString name = uniqueName();
        auto crashing = startCopy(name, {});
        QTRY_VERIFY_WITH_TIMEOUT(crashing->canReadLine(), 20000);
        QCOMPARE(crashing->readLine().trimmed(), QByteArray("first"));
        crashing->kill();
        QVERIFY(crashing->waitForFinished(5000));
        QVERIFY2(QFileInfo::exists(socketPath(name)), "a killed copy leaves its socket file behind");

        LocalInstanceLink next(name);
        QVERIFY(next.claimFirstCopy());
        QSignalSpy requests(&next, &InstanceLink::executeRequested);
        auto copy = startCopy(name, {"after-the-crash"});
        QCOMPARE(finishCopy(*copy), QStringList{"sent"});
        QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, 20000);
        QCOMPARE(requests.at(0).at(0).toString(), QString("after-the-crash"));
    }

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
    QString uniqueName() { return QString("link-%1").arg(++m_names); }
    QString socketPath(const QString &name) const { return QDir(m_runtime.path()).filePath(name); }

    // Starts a copy of the client with these arguments on the socket of this name.
    static std::unique_ptr<QProcess> startCopy(const QString &name, const QStringList &arguments,
                                               const QProcessEnvironment &extra = {})
    {
        auto copy = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(extra);
        environment.insert("ZORB_INSTANCE_NAME", name);
        copy->setProcessEnvironment(environment);
        copy->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy->start(INSTANCE_COPY_PROGRAM, arguments);
        return copy;
    }

    // Waits for a copy to end, events running, and gives the lines it printed.
    static QStringList finishCopy(QProcess &copy)
    {
        if (copy.state() != QProcess::NotRunning) {
            QSignalSpy finished(&copy, &QProcess::finished);
            if (!finished.wait(30000))
                return {"did not end"};
        }
        if (copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0)
            return {"failed"};
        return QString::fromUtf8(copy.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_runtime;
    int m_names = 0;
};

QTEST_GUILESS_MAIN(TestInstanceLink)
#include "test_instance_link.moc"
