// The portal's tracker and its peer-to-peer episodes, in-process: compact peer lists of the
// other viewers, viewers on one address told apart by port, leaving viewers dropped, bad
// announces refused; "qvod://" addresses offered once the media script made them.
#include "PortalTestKit.h"
#include "site/Portal.h"
#include "site/Tracker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace PortalTestKit;

namespace {
const QByteArray Hash = QByteArray::fromHex("0123456789abcdef0123456789abcdef01234567");

QByteArray announceTarget(quint16 port, const QByteArray &extra = {})
{
    return "/announce?info_hash=" + Hash.toPercentEncoding() + "&peer_id=-ZB0001-abcdefghijkl&port="
        + QByteArray::number(port) + "&uploaded=0&downloaded=0&compact=1" + (extra.contains("left=") ? extra : extra + "&left=100");
}

// The ports of the compact peer list of a reply (all on 127.0.0.1).
QList<quint16> peerPorts(const QByteArray &reply)
{
    const int at = reply.indexOf("5:peers");
    if (at < 0)
        return {};
    const int colon = reply.indexOf(':', at + 7);
    const int length = reply.mid(at + 7, colon - at - 7).toInt();
    const QByteArray peers = reply.mid(colon + 1, length);
    QList<quint16> ports;
    for (int i = 0; i + 6 <= peers.size(); i += 6) {
        if (qFromBigEndian<quint32>(peers.constData() + i) != 0x7f000001)
            return {};
        ports.append(qFromBigEndian<quint16>(peers.constData() + i + 4));
    }
    std::sort(ports.begin(), ports.end());
    return ports;
}
}

class TestPortalTracker : public QObject
{
    Q_OBJECT
    QTemporaryDir m_data;

    QByteArray announce(Portal &portal, quint16 port, const QByteArray &extra = {})
    {
        HttpRequest request = get(announceTarget(port, extra));
        request.peer = QStringLiteral("127.0.0.1");
        const HttpResponse response = portal.handle(request);
        return response.status == 200 ? response.body : QByteArray();
    }

private slots:
    void viewersLearnOfEachOther()
    {
        Portal portal(m_data.path(), QStringLiteral("3.1"));
        portal.allowTestControl(AdminToken);
        QCOMPARE(peerPorts(announce(portal, 6001, "&event=started")), QList<quint16>());
        QCOMPARE(peerPorts(announce(portal, 6002, "&event=started")), QList<quint16>({6001}));
        QCOMPARE(peerPorts(announce(portal, 6003)), QList<quint16>({6001, 6002}));
        const QByteArray reply = announce(portal, 6001);
        QVERIFY2(reply.startsWith("d8:completei0e10:incompletei3e8:intervali30e12:min intervali5e5:peers12:"), reply.constData());
        QCOMPARE(peerPorts(reply), QList<quint16>({6002, 6003}));
        // A viewer that leaves is no longer handed out; a finished one counts as complete.
        announce(portal, 6002, "&event=stopped");
        QCOMPARE(peerPorts(announce(portal, 6003, "&left=0")), QList<quint16>({6001}));
        QVERIFY(announce(portal, 6001).startsWith("d8:completei1e10:incompletei1e"));
    }

    // The interval the tracker asks for is the one it keeps viewers by: a viewer silent for
    // two intervals is still handed out, one silent for more than three is not.
    void viewersAreKeptForTheIntervalsTheTrackerAsks()
    {
        Portal portal(m_data.path(), QStringLiteral("3.1"));
        portal.allowTestControl(AdminToken);
        portal.setTrackerInterval(1);
        QVERIFY(announce(portal, 6001, "&event=started").contains("8:intervali1e12:min intervali1e"));
        QTest::qWait(2200);
        QCOMPARE(peerPorts(announce(portal, 6002)), QList<quint16>({6001}));
        QVERIFY(portal.handle(get("/admin/peers")).body.contains(Hash.toHex() + "\":2"));
        QTest::qWait(1200);
        QCOMPARE(peerPorts(announce(portal, 6003)), QList<quint16>({6002}));
        QTest::qWait(3200);
        QVERIFY(portal.handle(get("/admin/peers")).body.contains(Hash.toHex() + "\":0"));
    }

    void badAnnouncesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("no info_hash") << QByteArray("/announce?port=6001");
        QTest::newRow("short info_hash") << QByteArray("/announce?info_hash=abc&port=6001");
        QTest::newRow("no port") << "/announce?info_hash=" + Hash.toPercentEncoding();
        QTest::newRow("port zero") << "/announce?info_hash=" + Hash.toPercentEncoding() + "&port=0";
        QTest::newRow("port too big") << "/announce?info_hash=" + Hash.toPercentEncoding() + "&port=70000";
    }
    void badAnnouncesAreRefused()
    {
        QFETCH(QByteArray, target);
        Portal portal(m_data.path(), QStringLiteral("3.1"));
        portal.allowTestControl(AdminToken);
        HttpRequest request = get(target);
        request.peer = QStringLiteral("127.0.0.1");
        const HttpResponse response = portal.handle(request);
        QCOMPARE(response.status, 200);
        QVERIFY2(response.body.startsWith("d14:failure reason"), response.body.constData());
        QVERIFY(!portal.handle(get("/admin/peers")).body.contains(Hash.toHex()));
    }

    // A flood of random announces: media nobody announces any more and silent viewers are
    // forgotten, and past its caps the tracker refuses new media and viewers instead of growing.
    void trackerForgetsAndStaysWithinItsCaps()
    {
        auto announceTo = [](Tracker &tracker, quint32 media, quint16 port) {
            QByteArray hash(20, '\0');
            qToBigEndian(media, hash.data());
            return tracker.announce("info_hash=" + hash.toPercentEncoding() + "&port=" + QByteArray::number(port)
                                        + "&left=100&compact=1",
                                    QStringLiteral("127.0.0.1"));
        };
        auto refused = [](const HttpResponse &reply) { return reply.body.startsWith("d14:failure reason"); };

        Tracker tracker(1);   // a viewer is kept for 3 s
        QVERIFY(!refused(announceTo(tracker, 1, 7001)));
        QVERIFY(tracker.describe().contains("\"00000001"));
        QTest::qWait(tracker.keepSeconds() * 1000 + 1100);
        QVERIFY(!refused(announceTo(tracker, 2, 7001)));
        QVERIFY2(!tracker.describe().contains("\"00000001"), tracker.describe().constData());

        Tracker flooded;
        for (quint32 media = 0; media < Tracker::MaxSwarms; ++media)
            QVERIFY(!refused(announceTo(flooded, media, 7001)));
        QVERIFY(refused(announceTo(flooded, Tracker::MaxSwarms, 7001)));
        QVERIFY(!refused(announceTo(flooded, 0, 7001)));   // a known media goes on
        for (quint16 port = 7002; port < 7001 + Tracker::MaxPeersPerSwarm; ++port)
            QVERIFY(!refused(announceTo(flooded, 1, port)));
        QVERIFY(refused(announceTo(flooded, 1, 7001 + Tracker::MaxPeersPerSwarm)));
        int taken = Tracker::MaxSwarms + Tracker::MaxPeersPerSwarm - 1;
        for (quint32 media = 2; taken < Tracker::MaxPeers; ++media)
            for (quint16 port = 7002; port < 7001 + Tracker::MaxPeersPerSwarm && taken < Tracker::MaxPeers; ++port, ++taken)
                QVERIFY(!refused(announceTo(flooded, media, port)));
        QVERIFY(refused(announceTo(flooded, 3000, 9000)));
        QVERIFY(flooded.describe().size() < Tracker::MaxSwarms * 64);   // one short entry per media
    }

    // Peer-to-peer titles offer the address the media script wrote; without it, plain http.
    void peerToPeerEpisodesCarryTheirAddress()
    {
        QTemporaryDir data;
        QVERIFY(QDir().mkpath(data.filePath("media")));
        const QString address = "qvod://1234|" + QString(Hash.toHex()) + "|t103e02.mp4|";
        QFile sidecar(data.filePath("media/t103e02.mp4.qvod"));
        QVERIFY(sidecar.open(QIODevice::WriteOnly));
        sidecar.write(address.toUtf8() + "\n");
        sidecar.close();
        QFile forged(data.filePath("media/t103e03.mp4.qvod"));
        QVERIFY(forged.open(QIODevice::WriteOnly));
        forged.write("qvod://1|" + Hash.toHex() + "|../evil|");
        forged.close();

        Portal portal(data.path(), QStringLiteral("3.1"));
        portal.allowTestControl(AdminToken);
        QCOMPARE(portal.handle(get("/h.asp?id=103&v=0&v1=1")).body, "%u7B2C02%u96C6$" + address.toUtf8());
        // A damaged address file, and a title of plain http, give the http address.
        QVERIFY(portal.handle(get("/h.asp?id=103&v=0&v1=2")).body.endsWith("$http://127.0.0.1:8431/qvod/t103e03.mp4"));
        QVERIFY(portal.handle(get("/h.asp?id=101&v=0&v1=1")).body.endsWith("$http://127.0.0.1:8431/qvod/t101e02.mp4"));
        const QString page = bodyText(portal.handle(get("/pp.htm?103-1-1-x-11")));
        bool found = false;
        for (const QString &link : hrefs(page))
            if (link.startsWith("razeri://")) {
                const QString media = UnescapeText(link.section("&&&", 1, 1));
                found = found || media == address;
                QVERIFY2(media == address || media.startsWith("http://127.0.0.1:8431/qvod/t103e0"), qPrintable(media));
            }
        QVERIFY(found);
        // The catalogue keeps them after a reset.
        portal.handle(get("/admin/reset"));
        QVERIFY(portal.handle(get("/h.asp?id=103&v=0&v1=1")).body.endsWith(address.toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TestPortalTracker)
#include "test_portal_tracker.moc"
