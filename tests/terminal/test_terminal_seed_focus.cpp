// Whom the portal's seeder sends to: a viewer needs it when one of its next missing pieces is
// held by no other peer, looking a few pieces ahead of what it has, in the order a player reads;
// of those, a viewer whose player holds plenty gives way to one about to run dry. What a
// viewer's player holds reaches the seeder in a message of the terminal's own.
#include "terminal/HeldReport.h"
#include "terminal/SeedFocus.h"

#include <libtorrent/entry.hpp>

#include <QThread>
#include <QtTest>

namespace {

// "x" a piece the viewer holds, "." one it lacks.
lt::typed_bitfield<lt::piece_index_t> piecesOf(const QByteArray &held)
{
    lt::typed_bitfield<lt::piece_index_t> pieces(int(held.size()), false);
    for (int i = 0; i < held.size(); ++i)
        if (held[i] == 'x')
            pieces.set_bit(lt::piece_index_t(i));
    return pieces;
}

} // namespace

class TestTerminalSeedFocus : public QObject
{
    Q_OBJECT
private slots:
    void needsTheSeederOnlyForPiecesNoOtherPeerHolds_data()
    {
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<QList<int>>("holders");
        QTest::addColumn<bool>("needs");
        QTest::newRow("alone: nobody else holds anything") << QByteArray("xx........") << QList<int>(10, 0) << true;
        QTest::newRow("behind a viewer that holds its next pieces")
            << QByteArray("xx........") << QList<int>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1} << false;
        QTest::newRow("at the front: its next piece is nobody else's")
            << QByteArray("xxxx......") << QList<int>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0} << true;
        QTest::newRow("a gap a few pieces ahead")
            << QByteArray("x.x.x.....") << QList<int>{1, 1, 1, 1, 1, 1, 1, 0, 1, 1} << true;
        QTest::newRow("the gap lies past the pieces looked at")
            << QByteArray("..........") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 0, 0} << false;
        QTest::newRow("pieces it holds do not count against it")
            << QByteArray("xxxxxxxxx.") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 2} << false;
        QTest::newRow("holding every piece") << QByteArray("xxxx") << QList<int>(4, 0) << false;
        QTest::newRow("no count for its pieces yet") << QByteArray("x...") << QList<int>{} << true;
    }

    void needsTheSeederOnlyForPiecesNoOtherPeerHolds()
    {
        QFETCH(QByteArray, held);
        QFETCH(QList<int>, holders);
        QFETCH(bool, needs);
        QCOMPARE(NeedsSeeder(piecesOf(held), std::vector<int>(holders.begin(), holders.end())), needs);
    }

    void givesWayOnlyToAViewerAboutToRunDry_data()
    {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<int>("leastHeldMs");
        QTest::addColumn<bool>("givesWay");
        QTest::newRow("plenty, beside one about to run dry") << 9000 << 2000 << true;
        QTest::newRow("the one that holds least") << 2000 << 2000 << false;
        QTest::newRow("little itself") << 3500 << 500 << false;
        QTest::newRow("hardly more than the least") << 5000 << 3500 << false;
        QTest::newRow("nobody about to run dry") << 30000 << 9000 << false;
        QTest::newRow("its player does not tell") << -1 << 1000 << false;
        QTest::newRow("no player tells") << 20000 << -1 << false;
    }

    void givesWayOnlyToAViewerAboutToRunDry()
    {
        QFETCH(int, heldMs);
        QFETCH(int, leastHeldMs);
        QFETCH(bool, givesWay);
        QCOMPARE(GivesWay(heldMs, leastHeldMs), givesWay);
    }

    // The message as it crosses the wire, and the seeder's end of it.
    void aSeederKeepsWhatAViewerReports()
    {
        const std::string message = HeldReport::encode(61, 12345);
        QCOMPARE(QByteArray::fromStdString(message).toHex(), QByteArray("00000006143d00003039"));
        const lt::span<const char> body(message.data() + 6, 4);
        QCOMPARE(HeldReport::decode(body), 12345);
        QCOMPARE(HeldReport::decode(lt::span<const char>(message.data() + 6, 3)), -1);
        QCOMPARE(HeldReport::decode(lt::span<const char>("\xff\xff\xff\xff", 4)), HeldReport::MostMs);

        HeldListener listener;
        lt::entry handshake;
        listener.add_handshake(handshake);
        QCOMPARE(handshake["m"]["zorb_held"].integer(), lt::entry::integer_type(61));
        QCOMPARE(listener.heldMs(), -1);
        QVERIFY(!listener.on_extended(4, 3, body));                    // another extension's message
        QCOMPARE(listener.heldMs(), -1);
        QVERIFY(listener.on_extended(4, 61, lt::span<const char>(message.data() + 6, 2)));   // half of it so far
        QCOMPARE(listener.heldMs(), -1);
        QVERIFY(listener.on_extended(4, 61, body));
        QCOMPARE(listener.heldMs(), 12345);
        QVERIFY(listener.on_extended(3, 61, lt::span<const char>(message.data() + 6, 3)));   // not a report
        QCOMPARE(listener.heldMs(), 12345);

        PlayerHeld player;
        QCOMPARE(player.current(), -1);
        player.report(4.0);
        QCOMPARE(player.current(), 4000);
        player.report(-1);
        QCOMPARE(player.current(), -1);
        player.report(HeldReport::MostMs / 1000.0 + 1);
        QCOMPARE(player.current(), HeldReport::MostMs);

        // Both ends forget a report a few seconds old.
        QThread::msleep(HeldReport::StaleMs + 100);
        QCOMPARE(player.current(), -1);
        QCOMPARE(listener.heldMs(), -1);
    }
};

QTEST_GUILESS_MAIN(TestTerminalSeedFocus)
#include "test_terminal_seed_focus.moc"
