// What a viewer fetches while its player reads: the pieces nearest the read position in tiers
// of one second, the rest of what reads took in at the default, nothing else.
#include "terminal/FetchWindow.h"

#include <QtTest>

namespace {

// "." a piece not fetched, a digit its priority.
QByteArray picture(const std::vector<lt::download_priority_t> &priorities)
{
    QByteArray text;
    for (const lt::download_priority_t priority : priorities)
        text += priority == lt::dont_download ? '.' : char('0' + static_cast<int>(static_cast<std::uint8_t>(priority)));
    return text;
}

} // namespace

class TestTerminalFetchWindow : public QObject
{
    Q_OBJECT
private slots:
    // Pieces of one byte read at two bytes a second: two pieces make a second. "x" a piece some
    // read's window took in.
    void piecesNearTheReadComeFirstAndFarOnesWait_data()
    {
        QTest::addColumn<QByteArray>("windowed");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("a start") << QByteArray("xxxxxxxxx...") << 0 << 5 << QByteArray("776655444...");
        QTest::newRow("after a seek, nothing before the read")
            << QByteArray(".....xxxxx..") << 5 << 6 << QByteArray(".....77444..");
        QTest::newRow("a second read keeps the first one's pieces")
            << QByteArray("xxxx....xxxx") << 8 << 9 << QByteArray("4444....7744");
        QTest::newRow("near the end") << QByteArray("...xxx") << 3 << 4 << QByteArray("...774");
        QTest::newRow("window no longer than the hurried pieces")
            << QByteArray("..xxxxx.") << 2 << 6 << QByteArray("..77665.");
        QTest::newRow("hurried pieces past the media's end") << QByteArray(".xxx") << 1 << 9 << QByteArray(".776");
    }

    void piecesNearTheReadComeFirstAndFarOnesWait()
    {
        QFETCH(QByteArray, windowed);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QByteArray, expected);
        std::vector<bool> taken;
        for (const char c : windowed)
            taken.push_back(c == 'x');
        QCOMPARE(picture(ReadingPriorities(taken, 1, first, last, 2)), expected);
    }

    // 30 s of 2 Mbit/s media ahead of the read (at least the next piece), within the media.
    void theWindowCoversTheNextSeconds_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("pieceLength");
        QTest::addColumn<int>("end");
        QTest::newRow("64 KiB pieces") << 10 << 1000 << 64 * 1024 << 130;
        QTest::newRow("4 MiB pieces") << 10 << 1000 << 4 * 1024 * 1024 << 11;
        QTest::newRow("pieces larger than the window: the next one still") << 10 << 1000 << 16 * 1024 * 1024 << 11;
        QTest::newRow("the media ends first") << 900 << 1000 << 64 * 1024 << 999;
    }

    void theWindowCoversTheNextSeconds()
    {
        QFETCH(int, first);
        QFETCH(int, pieces);
        QFETCH(int, pieceLength);
        QFETCH(int, end);
        QCOMPARE(FetchWindowEnd(first, pieces, pieceLength), end);
    }
};

QTEST_GUILESS_MAIN(TestTerminalFetchWindow)
#include "test_terminal_fetch_window.moc"
