// A terminal started again takes back the media it held (libtorrent's resume data in its
// state folder): a partly downloaded media goes on from the pieces it had, whether the
// terminal quit in order or was killed, and a complete one is seeded again at once. Its log
// in the same folder keeps what each run did, within its size bound.
#include "TerminalKit.h"
#include "terminal/TerminalLog.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {

const QString Clip = QStringLiteral("t301.mp4");
constexpr int ClipSize = 2 * 1024 * 1024 + 13;

// Waits until the media's status answers `accept`; that status, or {} after `timeoutMs`.
template <typename Accept>
QJsonObject waitForStatus(const TerminalProcess &terminal, const QString &address, Accept accept, int timeoutMs = 20000)
{
    const QDeadlineTimer deadline(timeoutMs);
    QJsonObject status;
    while (!deadline.hasExpired()) {
        status = terminal.status(address);
        if (accept(status))
            return status;
        QThread::msleep(50);
    }
    qWarning() << "last status:" << status;
    return {};
}

qint64 counter(const QJsonObject &status, const char *name)
{
    return qint64(status.value(QLatin1String(name)).toDouble());
}

} // namespace

class TestTerminalResume : public QObject
{
    Q_OBJECT
private slots:
    void partlyDownloadedMediaGoesOnAfterARestart_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("quit") << false;
        QTest::newRow("kill -9") << true;
    }
    void partlyDownloadedMediaGoesOnAfterARestart()
    {
        QFETCH(bool, killed);
        SeededPortal portal({{Clip, ClipSize}});
        QVERIFY(portal.isReady());
        QVERIFY(portal.waitForSeeder());
        const QString address = portal.address(Clip);
        const QString hash = address.section(u'|', 1, 1);

        // A quarter or so arrives, then the portal stops seeding and the download stands still.
        TerminalProcess terminal(portal.trackerUrl(), {"--max-download", "400"});
        QVERIFY(terminal.isReady());
        QVERIFY(terminal.add(address, "preload").value("ok").toBool());
        QVERIFY(!waitForStatus(terminal, address, [](const QJsonObject &s) { return s.value("progress").toInt() >= 250; }).isEmpty());
        QCOMPARE(portal.get("admin/seeding?on=0"), QByteArray("stopped"));
        int held = -1;
        int steady = 0;
        const QDeadlineTimer deadline(20000);
        while (steady < 4 && !deadline.hasExpired()) {   // the same for 2 s: nothing arrives any more
            QThread::msleep(500);
            const int progress = terminal.status(address).value("progress").toInt();
            steady = progress == held ? steady + 1 : 0;
            held = progress;
        }
        QCOMPARE(steady, 4);
        QVERIFY2(held > 0 && held < 1000, qPrintable(QString::number(held)));
        QVERIFY(QFile::exists(terminal.stateDir() + '/' + hash + ".resume"));
        // What the user holds is for the user's eyes only.
        const QFile::Permissions ownerGroupOther(0x7077);
        QCOMPARE(QFile::permissions(terminal.stateDir()) & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QString &file : {terminal.stateDir() + '/' + hash + ".resume", terminal.downloadDir() + "/.zorbidud-terminal-names.json"})
            QCOMPARE(QFile::permissions(file) & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner);

        if (killed) {
            // What a crash can lose is the last moments: the resume data is written every few seconds.
            QThread::msleep(3000);
            ::kill(pid_t(terminal.process().processId()), SIGKILL);
        } else {
            QVERIFY(terminal.call({{"cmd", "quit"}}).value("ok").toBool());
        }
        QVERIFY(terminal.process().waitForFinished(10000));

        // Started again, before any peer: the media is there with the pieces it had.
        QVERIFY(terminal.start());
        const QJsonObject back = waitForStatus(terminal, address, [](const QJsonObject &s) {
            return s.value("ok").toBool() && s.value("state").toString() != "metadata" && s.value("progress").toInt() > 0;
        });
        QVERIFY2(!back.isEmpty(), "the restarted terminal does not hold the media");
        QCOMPARE(back.value("progress").toInt(), held);
        QCOMPARE(counter(back, "downloaded"), qint64(0));
        // The player asks for it again and reads what is on disk from the new stream.
        const QJsonObject again = terminal.add(address);
        QVERIFY(again.value("ok").toBool());
        const RawReply start = RawGet(again.value("stream").toString(), "Range: bytes=0-99999\r\n");
        QCOMPARE(start.status, 206);
        QVERIFY(start.body == portal.bytes(Clip).left(100000));

        // With the portal seeding again, only the rest is fetched.
        QCOMPARE(portal.get("admin/seeding?on=1"), QByteArray("seeding"));
        QVERIFY(terminal.waitForState(address, "complete", 30000));
        const qint64 rest = counter(terminal.status(address), "downloaded");
        QVERIFY2(rest < qint64(ClipSize) * (1000 - held + 50) / 1000, qPrintable(QString("%1 of %2").arg(rest).arg(ClipSize)));
        QFile file(terminal.downloadDir() + '/' + Clip);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == portal.bytes(Clip));
    }

    void completeMediaIsSeededAgainAfterARestart()
    {
        SeededPortal portal({{Clip, ClipSize}});
        QVERIFY(portal.isReady());
        QVERIFY(portal.waitForSeeder());
        const QString address = portal.address(Clip);
        TerminalProcess first(portal.trackerUrl());
        QVERIFY(first.isReady());
        QVERIFY(first.add(address).value("ok").toBool());
        QVERIFY(first.waitForState(address, "complete"));
        QVERIFY(first.call({{"cmd", "quit"}}).value("ok").toBool());
        QVERIFY(first.process().waitForFinished(10000));

        // Back without being asked: complete, nothing fetched again.
        QVERIFY(first.start());
        QVERIFY(first.waitForState(address, "complete", 10000));
        const QJsonArray held = first.call({{"cmd", "files"}}).value("files").toArray();
        QCOMPARE(held.size(), 1);
        QCOMPARE(held.first().toObject().value("address").toString(), address);

        // The portal stops seeding: a new viewer gets the whole media from the restarted terminal.
        QCOMPARE(portal.get("admin/seeding?on=0"), QByteArray("stopped"));
        TerminalProcess second(portal.trackerUrl());
        QVERIFY(second.isReady());
        QVERIFY(second.add(address).value("ok").toBool());
        QVERIFY(second.waitForState(address, "complete", 30000));
        QVERIFY(counter(second.status(address), "downloaded") >= ClipSize);
        const QJsonObject seed = first.status(address);
        QCOMPARE(counter(seed, "downloaded"), qint64(0));
        QVERIFY(counter(seed, "uploaded") >= ClipSize);
    }

    void unreadableStateIsDroppedAndTheTerminalStarts()
    {
        TerminalProcess terminal{QString()};
        QVERIFY(terminal.isReady());
        QVERIFY(terminal.call({{"cmd", "quit"}}).value("ok").toBool());
        QVERIFY(terminal.process().waitForFinished(10000));
        QDir().mkpath(terminal.stateDir());
        const struct {
            const char *name;
            QByteArray bytes;
        } files[] = {
            {"0123456789abcdef0123456789abcdef01234567.resume", "d8:garbage"},
            {"89abcdef0123456789abcdef0123456789abcdef.resume", QByteArray(5000, '\xff')},
            // Well-formed, but its address names another media than its info-hash.
            {"fedcba9876543210fedcba9876543210fedcba98.resume",
             "d9:info-hash20:" + QByteArray(20, '\x11')
                 + "16:zorbidud-address53:qvod://10|0000000000000000000000000000000000000000|a|e"},
        };
        for (const auto &f : files) {
            QFile file(terminal.stateDir() + '/' + f.name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(f.bytes);
        }
        QVERIFY(terminal.start());
        QCOMPARE(terminal.call({{"cmd", "files"}}).value("files").toArray().size(), 0);
        QCOMPARE(QDir(terminal.stateDir()).entryList({"*.resume"}, QDir::Files), QStringList());
    }

    // The log tells what the terminal did in each run, a run killed with SIGKILL included,
    // and never grows past its bound: the full file becomes terminal.log.1.
    void theLogKeepsTheLastRunsWithinItsBound()
    {
        SeededPortal portal({{Clip, 100 * 1024}});
        QVERIFY(portal.isReady());
        QVERIFY(portal.waitForSeeder());
        const QString address = portal.address(Clip);
        const QString hash = address.section(u'|', 1, 1).toLower();
        TerminalProcess terminal(portal.trackerUrl());
        QVERIFY(terminal.isReady());
        const QString logPath = QDir(terminal.stateDir()).filePath("terminal.log");
        // An old log that the next lines fill up.
        QVERIFY(terminal.call({{"cmd", "quit"}}).value("ok").toBool());
        QVERIFY(terminal.process().waitForFinished(10000));
        QFile old(logPath);
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray oldLine = "2000-01-01T00:00:00.000Z info: an old line\n";
        while (old.size() + oldLine.size() < TerminalLog::MaxBytes - 200)
            old.write(oldLine);
        old.close();

        QVERIFY(terminal.start());
        QVERIFY(terminal.add(address).value("ok").toBool());
        QVERIFY(terminal.waitForState(address, "complete"));
        const QString stream = terminal.add(address).value("stream").toString();
        QCOMPARE(RawGet(stream.left(stream.lastIndexOf(u'/')) + "/" + QString(40, u'0')).status, 404);
        ::kill(terminal.process().processId(), SIGKILL);
        QVERIFY(terminal.process().waitForFinished(10000));
        QVERIFY(terminal.start());
        QVERIFY(terminal.call({{"cmd", "quit"}}).value("ok").toBool());
        QVERIFY(terminal.process().waitForFinished(10000));

        QFile older(logPath + ".1");
        QVERIFY(older.open(QIODevice::ReadOnly));
        QVERIFY(older.size() <= TerminalLog::MaxBytes);
        QVERIFY(older.readAll().startsWith(oldLine));
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.size() <= TerminalLog::MaxBytes);
        const QString text = QString::fromUtf8(log.readAll());
        // The killed run's lines, then the next run's, in order.
        QStringList wanted{hash + " added to play", hash + " description checked", "stream request refused: 404", "started",
                           "ending: the client asked", "ended"};
        qsizetype at = 0;
        for (const QString &line : wanted) {
            const qsizetype found = text.indexOf(line, at);
            QVERIFY2(found >= 0, qPrintable("not in the log after what came before: " + line + "\n" + text));
            at = found;
        }
        QVERIFY2(!text.contains(stream.section(u'/', 3, 3)), "the stream's token is never logged");
    }
};

QTEST_GUILESS_MAIN(TestTerminalResume)
#include "test_terminal_resume.moc"
