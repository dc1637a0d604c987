// Viewers and the portal's seeder in one swarm: two viewers in two separate folders, the
// second fed by the first once the portal stops seeding; four viewers behind a small seed
// feeding each other past a peer that sends damaged data; a viewer arriving long after the
// seeder started still meets it at once; a viewer tells a seeder what its player holds.
#include "ChildProcess.h"
#include "TerminalKit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>

namespace {

// A peer speaking just enough BitTorrent to be told what a viewer's player holds: it answers
// the handshake, offers "zorb_held" as message 61 in its extension handshake, and collects
// every such report (milliseconds) the viewer sends.
class HeldWatcher
{
public:
    explicit HeldWatcher(const QByteArray &infoHash) : m_infoHash(infoHash)
    {
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }

    // Reads what came within `ms`; the reports since the last call.
    QList<int> reportsWithin(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        QList<int> reports;
        while (clock.elapsed() < ms) {
            if (!m_viewer && m_server.waitForNewConnection(50))
                m_viewer = m_server.nextPendingConnection();
            if (m_viewer && m_viewer->waitForReadyRead(50)) {
                m_in += m_viewer->readAll();
                take(reports);
            }
        }
        return reports;
    }
    // Whether the viewer's handshake offered the extension protocol.
    bool offeredExtensions() const { return m_offeredExtensions; }

private:
    void take(QList<int> &reports)
    {
        if (!m_shookHands) {
            if (m_in.size() < 68)
                return;
            m_offeredExtensions = (quint8(m_in[25]) & 0x10) != 0;
            m_in.remove(0, 68);
            m_shookHands = true;
            QByteArray reserved(8, '\0');
            reserved[5] = char(0x10);
            m_viewer->write(QByteArray("\x13" "BitTorrent protocol") + reserved + m_infoHash + "-XW0001-watching0001");
            const QByteArray extensions = "d1:md9:zorb_heldi61eee";
            QByteArray message(4, '\0');
            qToBigEndian<quint32>(quint32(extensions.size() + 2), message.data());
            m_viewer->write(message + char(20) + char(0) + extensions);
        }
        while (m_in.size() >= 4) {
            const quint32 length = qFromBigEndian<quint32>(m_in.constData());
            if (quint32(m_in.size()) < 4 + length)
                return;
            const QByteArray message = m_in.mid(4, int(length));
            m_in.remove(0, int(4 + length));
            if (message.size() == 6 && message[0] == char(20) && message[1] == char(61))
                reports << int(qFromBigEndian<quint32>(message.constData() + 2));
        }
    }

    QByteArray m_infoHash;
    QTcpServer m_server;
    QTcpSocket *m_viewer = nullptr;
    QByteArray m_in;
    bool m_shookHands = false;
    bool m_offeredExtensions = false;
};

} // namespace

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

    // What the player says it holds (in its status requests) goes on to a peer that takes the
    // message, about once a second, and none goes while the player cannot tell.
    void aViewerTellsAPeerWhatItsPlayerHolds()
    {
        const QString clip = QStringLiteral("t201.mp4");
        SeededPortal portal({{clip, 600 * 1024}}, {"--tracker-interval", "1"});
        QVERIFY(portal.isReady());
        QVERIFY(portal.waitForSeeder());
        const QString address = portal.address(clip);
        const QByteArray infoHash = QByteArray::fromHex(address.section('|', 1, 1).toLatin1());
        QCOMPARE(infoHash.size(), 20);

        HeldWatcher watcher(infoHash);
        QVERIFY(watcher.port() != 0);
        QVERIFY(portal.get("announce?info_hash=" + QString::fromLatin1(infoHash.toPercentEncoding())
                           + "&peer_id=-XW0001-watching0001&port=" + QString::number(watcher.port())
                           + "&uploaded=0&downloaded=0&left=0&compact=1&event=started")
                    .contains("peers"));

        TerminalProcess viewer(portal.trackerUrl());
        QVERIFY(viewer.isReady());
        QVERIFY(viewer.add(address).value("ok").toBool());
        QList<int> reports;
        QElapsedTimer clock;
        clock.start();
        while (reports.isEmpty() && clock.elapsed() < 10000) {
            QVERIFY(viewer.call({{"cmd", "status"}, {"address", address}, {"held", 7.25}}).value("ok").toBool());
            reports += watcher.reportsWithin(200);
        }
        QVERIFY(watcher.offeredExtensions());
        QVERIFY2(!reports.isEmpty(), "no report came within 10 s");
        QCOMPARE(reports.first(), 7250);

        // A longer buffer, then a player that cannot tell: the reports follow, then stop.
        for (int i = 0; i < 10; ++i) {
            viewer.call({{"cmd", "status"}, {"address", address}, {"held", 30}});
            reports = watcher.reportsWithin(200);
            if (reports.contains(30000))
                break;
        }
        QVERIFY(reports.contains(30000));
        viewer.call({{"cmd", "status"}, {"address", address}, {"held", -1}});
        watcher.reportsWithin(1500);
        QCOMPARE(watcher.reportsWithin(2500), QList<int>());

        // A report that is not a number is refused; the viewer stays as it was.
        const QJsonObject refused = viewer.call({{"cmd", "status"}, {"address", address}, {"held", "lots"}});
        QCOMPARE(refused.value("ok").toBool(), false);
        QVERIFY(!refused.value("error").toString().isEmpty());
        QVERIFY(viewer.waitForState(address, "complete"));
    }
};

QTEST_GUILESS_MAIN(TestTerminalSwarm)
#include "test_terminal_swarm.moc"
