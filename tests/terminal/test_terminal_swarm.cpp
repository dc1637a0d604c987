// Viewers and the portal's seeder in one swarm: two viewers in two separate folders, the
// second fed by the first once the portal stops seeding; four viewers behind a small seed
// feeding each other past a peer that sends damaged data; a viewer arriving long after the
// seeder started still meets it at once.
#include "ChildProcess.h"
#include "TerminalKit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

class TestTerminalSwarm : public QObject
{
    Q_OBJECT
private slots:
    void secondViewerIsFedByTheFirst()
    {
        const QString clip = QStringLiteral("t201.mp4");
        SeededPortal portal({{clip, 900 * 1024 + 7}});
        QVERIFY(portal.isReady());
        QVERIFY(portal.waitForSeeder());
        const QString address = portal.address(clip);
        const qint64 size = portal.bytes(clip).size();

        TerminalProcess first(portal.trackerUrl());
        QVERIFY(first.isReady());
        QVERIFY(first.add(address).value("ok").toBool());
        QVERIFY(first.waitForState(address, "complete"));

        // The portal stops seeding; its seeder is gone from the swarm.
        QCOMPARE(portal.get("admin/seeding?on=0"), QByteArray("stopped"));

        TerminalProcess second(portal.trackerUrl());
        QVERIFY(second.isReady());
        const QJsonObject added = second.add(address);
        QVERIFY(added.value("ok").toBool());
        QVERIFY(second.waitForState(address, "complete", 20000));

        // The engines' own payload counters: all of it came from the first viewer.
        const QJsonObject got = second.status(address);
        const QJsonObject gave = first.status(address);
        QVERIFY2(got.value("downloaded").toDouble() >= size, qPrintable(QString::number(got.value("downloaded").toDouble())));
        QVERIFY2(gave.value("uploaded").toDouble() >= size, qPrintable(QString::number(gave.value("uploaded").toDouble())));
        QCOMPARE(got.value("hashFailures").toInt(), 0);
        QFile file(added.value("path").toString());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == portal.bytes(clip));

        // Seeding can be switched on again.
        QCOMPARE(portal.get("admin/seeding?on=1"), QByteArray("seeding"));
    }

    // Four viewers click at once; the portal's seeder sends 512 KB/s, less than they take
    // together, and one more peer (256 KB/s) seeds a copy with a wrong byte every 16 KiB (in
    // every piece, so that any piece it sends fails its check).
    // Every viewer ends with the seeder's bytes, and at least half a copy's worth went from
    // viewer to viewer.
    void fourViewersFeedEachOtherPastABadPeer()
    {
        const QString clip = QStringLiteral("t201.mp4");
        SeededPortal portal({{clip, 2 * 1024 * 1024 + 5}}, {"--seed-upload", "512"});
        QVERIFY(portal.isReady());
        QVERIFY(portal.waitForSeeder());
        const QString address = portal.address(clip);
        const QByteArray bytes = portal.bytes(clip);

        QTemporaryDir damaged;
        QVERIFY(QFile::copy(portal.mediaPath(clip) + ".torrent", damaged.filePath(clip + ".torrent")));
        QByteArray wrong = bytes;
        for (int at = 100; at < wrong.size(); at += 16 * 1024)
            wrong[at] = char(~wrong[at]);
        QFile copy(damaged.filePath(clip));
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(wrong) == wrong.size());
        copy.close();
        QProcess badPeer;
        badPeer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        badPeer.start(TERMINAL_PROGRAM, {"--seed-dir", damaged.path(), "--trust-files", "--tracker", portal.trackerUrl(),
                                         "--loopback-only", "--no-dht", "--no-lsd", "--no-pex", "--max-upload", "256"});
        QVERIFY(WaitForOutput(badPeer, QRegularExpression("seeding 1 media"), 10000).hasMatch());

        std::vector<std::unique_ptr<TerminalProcess>> viewers;
        for (int i = 0; i < 4; ++i) {
            viewers.push_back(std::make_unique<TerminalProcess>(portal.trackerUrl()));
            QVERIFY(viewers.back()->isReady());
        }
        QStringList paths;
        for (const auto &viewer : viewers)
            paths << viewer->add(address).value("path").toString();
        double betweenViewers = 0;
        int hashFailures = 0;
        for (const auto &viewer : viewers) {
            const bool complete = viewer->waitForState(address, "complete", 60000);
            const QJsonObject status = viewer->status(address);
            QVERIFY2(complete, qPrintable(QStringLiteral("%1, %2 thousandths, %3 peers")
                                              .arg(status.value("state").toString())
                                              .arg(status.value("progress").toInt())
                                              .arg(status.value("peers").toInt())));
            betweenViewers += status.value("downloaded").toDouble() - status.value("fromSeeders").toDouble();
            hashFailures += status.value("hashFailures").toInt();
        }
        for (const QString &path : paths) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(file.readAll() == bytes, qPrintable(path));
        }
        QVERIFY2(betweenViewers >= bytes.size() / 2, qPrintable(QStringLiteral("%1 bytes between viewers").arg(betweenViewers)));
        QVERIFY2(hashFailures > 0, "the damaged copy was never sent");
        EndChild(badPeer);
    }

    // The tracker forgets whoever stays silent for three of its intervals. A viewer that comes
    // six intervals after the seeder (three minutes at the portal's real 30 s) is connected to
    // it within a second of asking for the episode.
    void aLateViewerMeetsTheSeederAtOnce()
    {
        const QString clip = QStringLiteral("t201.mp4");
        SeededPortal portal({{clip, 200 * 1024}}, {"--tracker-interval", "1"});
        QVERIFY(portal.isReady());
        QVERIFY(portal.waitForSeeder());
        QThread::msleep(6000);
        TerminalProcess viewer(portal.trackerUrl());
        QVERIFY(viewer.isReady());
        const QString address = portal.address(clip);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(viewer.add(address).value("ok").toBool());
        int peers = 0;
        while (peers == 0 && clock.elapsed() < 5000) {
            peers = viewer.status(address).value("peers").toInt();
            QThread::msleep(20);
        }
        QVERIFY2(peers > 0 && clock.elapsed() <= 1000,
                 qPrintable(QStringLiteral("%1 peer(s) after %2 ms").arg(peers).arg(clock.elapsed())));
        QVERIFY(viewer.waitForState(address, "complete"));
    }
};

QTEST_GUILESS_MAIN(TestTerminalSwarm)
#include "test_terminal_swarm.moc"
