// Whom the portal's seeder sends to: a viewer needs it when one of its next missing pieces is
// held by no other peer, looking a few pieces ahead of what it has, in the order a player reads.
#include "terminal/SeedFocus.h"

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
};

QTEST_GUILESS_MAIN(TestTerminalSeedFocus)
#include "test_terminal_seed_focus.moc"
