// What the terminal does with bad input: refused addresses, trackers that answer garbage or
// nothing, a peer that sends wrong data, a file of the same name that is not its own, an
// address whose size does not match its media. Always a clear status, never a crash, and
// no file touched outside the download folder.
#include "TerminalKit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QSet>
#include <QFile>
#include <QTcpSocket>
#include <QUrl>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {
const QString Clip = QStringLiteral("t201.mp4");
}

class TestTerminalBadInput : public QObject
{
    Q_OBJECT
private slots:
    void refusedAddressesAreNotAdded_data()
    {
        QTest::addColumn<QString>("address");
        const QString hash = QString(40, u'a');
        QTest::newRow("short hash") << "qvod://100|" + hash.left(39) + "|a.mp4|";
        QTest::newRow("non-hex hash") << "qvod://100|" + hash.left(39) + "z|a.mp4|";
        QTest::newRow("size not a number") << "qvod://12ab|" + hash + "|a.mp4|";
        QTest::newRow("climbs out of the folder") << "qvod://100|" + hash + "|..|";
        QTest::newRow("path in the name") << "qvod://100|" + hash + "|/etc/passwd|";
        QTest::newRow("backslash") << "qvod://100|" + hash + "|a\\b.mp4|";
        QTest::newRow("empty name") << "qvod://100|" + hash + "||";
        QTest::newRow("no trailing bar") << "qvod://100|" + hash + "|a.mp4";
        QTest::newRow("http") << QString("http://127.0.0.1/a.mp4");
    }
    void refusedAddressesAreNotAdded()
    {
        QFETCH(QString, address);
        TerminalProcess terminal{QString()};
        QVERIFY(terminal.isReady());
        for (const char *cmd : {"add", "status", "remove"}) {
            const QJsonObject reply = terminal.call({{"cmd", cmd}, {"address", address}, {"mode", "play"}});
            QCOMPARE(reply.value("ok").toBool(true), false);
            QVERIFY(!reply.value("error").toString().isEmpty());
        }
        QVERIFY(terminal.call({{"cmd", "files"}}).value("files").toArray().isEmpty());
        QVERIFY2(terminal.folderFiles().isEmpty(), qPrintable(terminal.folderFiles().join(',')));
        QVERIFY(terminal.call({{"cmd", "ping"}}).value("ok").toBool());
    }

    // Without a tracker, or with one that answers garbage or nothing, the media waits for its
    // metadata with the reason in its status; the terminal keeps answering.
    void trackerTroubleLeavesTheMediaWaiting_data()
    {
        QTest::addColumn<QStringList>("portalOptions");
        QTest::addColumn<bool>("withTracker");
        QTest::addColumn<bool>("reasonShown");
        QTest::newRow("no tracker") << QStringList() << false << false;
        QTest::newRow("garbage") << QStringList{"--control", "announce=garbage"} << true << true;
        QTest::newRow("server error") << QStringList{"--control", "announce=fail"} << true << true;
        QTest::newRow("empty answer") << QStringList{"--control", "announce=empty"} << true << true;
        QTest::newRow("connection dropped") << QStringList{"--control", "announce=drop"} << true << true;
    }
    void trackerTroubleLeavesTheMediaWaiting()
    {
        QFETCH(QStringList, portalOptions);
        QFETCH(bool, withTracker);
        QFETCH(bool, reasonShown);
        SeededPortal portal({{Clip, 50000}}, portalOptions);
        QVERIFY(portal.isReady());
        TerminalProcess terminal(withTracker ? portal.trackerUrl() : QString());
        const QString address = portal.address(Clip);
        QVERIFY(terminal.add(address).value("ok").toBool());
        QJsonObject status;
        QDeadlineTimer deadline(3000);
        while (!deadline.hasExpired()) {
            status = terminal.status(address);
            QCOMPARE(status.value("state").toString(), QString("metadata"));
            if (reasonShown && status.value("problem").toString().contains("tracker"))
                break;
            QThread::msleep(100);
        }
        QCOMPARE(status.value("problem").toString().contains("tracker"), reasonShown);
        QCOMPARE(status.value("peers").toInt(), 0);
        QVERIFY(terminal.call({{"cmd", "ping"}}).value("ok").toBool());
    }

    // The portal's copy is damaged after its torrent was made and it seeds it unread: every
    // piece that arrives fails its hash; nothing wrong is kept and the terminal goes on.
    void wrongDataFromAPeerIsRefused()
    {
        SeededPortal portal({{Clip, 300000}});
        QVERIFY(portal.isReady());
        {
            QFile media(portal.mediaPath(Clip));
            QVERIFY(media.open(QIODevice::ReadWrite));
            QVERIFY(media.seek(0));
            media.write(QByteArray(300000, 'Z'));
        }
        const QByteArray damaged = portal.bytes(Clip);
        QVERIFY(portal.get("admin/seeding?on=0") == "stopped" && portal.get("admin/seeding?on=1") == "seeding");
        QVERIFY(portal.waitForSeeder());
        TerminalProcess terminal(portal.trackerUrl());
        const QString address = portal.address(Clip);
        QVERIFY(terminal.add(address).value("ok").toBool());
        QJsonObject status;
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && status.value("hashFailures").toInt() == 0) {
            status = terminal.status(address);
            QThread::msleep(100);
        }
        QVERIFY2(status.value("hashFailures").toInt() > 0, "no hash failure seen");
        QVERIFY(status.value("state").toString() != "complete");
        QVERIFY(status.value("progress").toInt() < 1000);
        QVERIFY(terminal.call({{"cmd", "ping"}}).value("ok").toBool());
        QCOMPARE(portal.bytes(Clip), damaged);
        // A read of the damaged bytes waits for good data, and the status says so.
        QTcpSocket reader;
        const QUrl stream(terminal.add(address).value("stream").toString());
        reader.connectToHost("127.0.0.1", quint16(stream.port()));
        QVERIFY(reader.waitForConnected(2000));
        reader.write("GET " + stream.path().toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(stream.port()) + "\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(terminal.status(address).value("waiting").toBool(), 5000);
        reader.waitForReadyRead(500);
        const QByteArray received = reader.readAll();
        QVERIFY(received.startsWith("HTTP/1.1 200"));
        QVERIFY(!received.contains("ZZZZ"));
        const QString state = terminal.status(address).value("state").toString();
        QVERIFY2(state == "downloading" || state == "lost", qPrintable(state));
    }

    // A file of the same name that the terminal did not download is left alone: the media is
    // kept beside it under a numbered name.
    void foreignFileOfTheSameNameIsKept()
    {
        SeededPortal portal({{Clip, 70000}});
        QVERIFY(portal.waitForSeeder());
        TerminalProcess terminal(portal.trackerUrl());
        QVERIFY(QDir().mkpath(terminal.downloadDir()));
        QFile foreign(terminal.downloadDir() + "/" + Clip);
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("the user's own film");
        foreign.close();

        const QString address = portal.address(Clip);
        const QJsonObject added = terminal.add(address);
        QCOMPARE(added.value("path").toString(), terminal.downloadDir() + "/t201 (2).mp4");
        QVERIFY(terminal.waitForState(address, "complete"));
        QFile kept(added.value("path").toString());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll() == portal.bytes(Clip));
        QVERIFY(foreign.open(QIODevice::ReadOnly));
        QCOMPARE(foreign.readAll(), QByteArray("the user's own film"));
        QCOMPARE(RawGet(added.value("stream").toString()).body, portal.bytes(Clip));

        // Removing with the file deletes the terminal's copy only, after the media left the session.
        QVERIFY(terminal.call({{"cmd", "remove"}, {"address", address}, {"deleteFile", true}}).value("ok").toBool());
        QVERIFY(!QFile::exists(added.value("path").toString()));
        QVERIFY(QFile::exists(foreign.fileName()));
        QCOMPARE(terminal.status(address).value("ok").toBool(true), false);
        QCOMPARE(RawGet(added.value("stream").toString()).status, 404);
    }

    // An address whose size does not match the media it names fails clearly and writes nothing.
    // Idle connections of the same user fill every descriptor of the terminal (started with a
    // limit of 64): its control socket is lost when an accept fails (EMFILE). It closes the
    // idle ones after a few seconds, listens again and answers the client.
    void idleConnectionsDoNotDeafenTheTerminal()
    {
        rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        rlimit low = old;
        low.rlim_cur = 64;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
        TerminalProcess terminal{QString()};
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &old), 0);
        QVERIFY(terminal.isReady());

        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(terminal.socketPath()).constData(), sizeof(address.sun_path) - 1);
        auto connectOnce = [&address]() -> int {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0)
                return fd;
            if (fd >= 0)
                ::close(fd);
            return -1;
        };
        std::vector<int> idle;
        const auto closeIdle = qScopeGuard([&idle] {
            for (const int fd : idle)
                ::close(fd);
        });
        bool lost = false;
        for (int i = 0; i < 300 && !lost; ++i) {
            const int fd = connectOnce();
            if (fd >= 0)
                idle.push_back(fd);
            else
                lost = errno == ENOENT || errno == ECONNREFUSED;
            QThread::msleep(2);
        }
        for (int i = 0; i < 30 && !lost; ++i) {   // the terminal takes the last ones a moment later
            QThread::msleep(100);
            const int fd = connectOnce();
            lost = fd < 0;
            if (fd >= 0)
                idle.push_back(fd);
        }
        QVERIFY2(lost, "the terminal never ran out of descriptors");

        // The idle connections are closed by the terminal, which then answers again.
        char byte;
        QTRY_COMPARE_WITH_TIMEOUT(::recv(idle.front(), &byte, 1, MSG_DONTWAIT), ssize_t(0), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(terminal.call({{"cmd", "ping"}}).value("ok").toBool(), 5000);
    }

    // As many media as the terminal takes (40 here), with long names: "files" answers in pages
    // that each fit a frame and together name every media once; one more media is refused
    // with the reason.
    void manyMediaArePagedAndCapped()
    {
        constexpr int Held = 40;
        TerminalProcess terminal{QString(), {"--max-media", QString::number(Held)}};
        QVERIFY(terminal.isReady());
        const QString longName = QString(3000, u'n');   // 40 of them fill two frames
        auto address = [&longName](int i) {
            return QStringLiteral("qvod://1000|%1|%2-%3.mp4|").arg(i, 40, 16, QChar(u'0')).arg(longName).arg(i);
        };
        for (int i = 0; i < Held; ++i)
            QVERIFY2(terminal.add(address(i), "preload").value("ok").toBool(), qPrintable(QString::number(i)));
        const QJsonObject refused = terminal.add(address(Held), "preload");
        QVERIFY(!refused.value("ok").toBool());
        QVERIFY2(refused.value("error").toString().contains("remove some first"), qPrintable(refused.value("error").toString()));
        QVERIFY(terminal.add(address(7), "play").value("ok").toBool());   // one it holds is still taken

        QSet<QString> listed;
        int pages = 0;
        for (int from = 0; from >= 0; ++pages) {
            const QJsonObject page = terminal.call({{"cmd", "files"}, {"from", from}});
            QVERIFY(page.value("ok").toBool());
            for (const QJsonValue &file : page.value("files").toArray()) {
                const QString held = file.toObject().value("address").toString();
                QVERIFY2(!listed.contains(held), qPrintable(held));   // once only
                listed.insert(held);
            }
            const int next = page.value("next").toInt(-1);
            QVERIFY(next < 0 || next > from);
            from = next;
        }
        QCOMPARE(listed.size(), Held);
        QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
    }

    void sizeThatDoesNotMatchFails()
    {
        SeededPortal portal({{Clip, 60000}});
        QVERIFY(portal.waitForSeeder());
        TerminalProcess terminal(portal.trackerUrl());
        const QString wrong = portal.address(Clip).replace("qvod://60000|", "qvod://60001|");
        QVERIFY(terminal.add(wrong).value("ok").toBool());
        QVERIFY(terminal.waitForState(wrong, "failed"));
        QVERIFY(!terminal.status(wrong).value("problem").toString().isEmpty());
        QVERIFY(!QFile::exists(terminal.downloadDir() + "/" + Clip));
    }

    // A download folder that fills up while a media comes: the media fails with a full disk as
    // the reason in its status (libtorrent's own words for it were at times "bad address"), the
    // player's stream ends instead of waiting for good, and the terminal goes on answering.
    // With room again, a terminal started again finishes the media from what it had.
    void aFullDiskFailsTheMediaNotTheTerminal()
    {
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=1m", "tmpfs", mountPoint.path()}) != 0)
            QSKIP("no small file system can be mounted here (it takes root)");
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {"-l", mountPoint.path()}); });
        constexpr int Size = 3 * 1024 * 1024;
        const QString small = QStringLiteral("t202.mp4");
        SeededPortal portal({{Clip, Size}, {small, 100000}});
        QVERIFY(portal.waitForSeeder());
        TerminalProcess terminal(portal.trackerUrl(), {"--download-dir", mountPoint.path()});
        QVERIFY(terminal.isReady());
        const QString address = portal.address(Clip);
        const QJsonObject added = terminal.add(address);
        QVERIFY(added.value("ok").toBool());

        const RawReply read = RawGet(added.value("stream").toString());
        QVERIFY2(read.body.size() < Size, qPrintable(QString::number(read.body.size())));
        QVERIFY(read.body == portal.bytes(Clip).left(read.body.size()));
        QVERIFY(terminal.waitForState(address, "failed"));
        const QString problem = terminal.status(address).value("problem").toString();
        QVERIFY2(problem.startsWith(QLatin1String("the download folder's disk is full")), qPrintable(problem));
        QCOMPARE(terminal.status(address).value("diskFull").toBool(), true);

        QVERIFY(terminal.call({{"cmd", "ping"}}).value("ok").toBool());

        // Room again, and the terminal started again: the media goes on from what it had and
        // ends byte for byte the seed's.
        QVERIFY(terminal.call({{"cmd", "quit"}}).value("ok").toBool());
        QVERIFY(terminal.process().waitForFinished(10000));
        QCOMPARE(QProcess::execute(QStringLiteral("mount"), {"-o", "remount,size=8m", mountPoint.path()}), 0);
        QVERIFY(terminal.start());
        QVERIFY(terminal.waitForState(address, "complete"));
        QFile file(mountPoint.filePath(Clip));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == portal.bytes(Clip));
        const QString next = portal.address(small);
        QVERIFY(terminal.add(next).value("ok").toBool());
        QVERIFY(terminal.waitForState(next, "complete"));
    }
};

QTEST_GUILESS_MAIN(TestTerminalBadInput)
#include "test_terminal_bad_input.moc"
