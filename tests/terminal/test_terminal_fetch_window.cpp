// What a viewer fetches while its player reads: the pieces nearest the read position in tiers
// of one second, the rest of the next seconds at the default, nothing before or past them.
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
    // Pieces of one byte read at two bytes a second: two pieces make a second.
    void piecesNearTheReadComeFirstAndFarOnesWait_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("windowEnd");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("a start") << 12 << 0 << 5 << 8 << QByteArray("776655444...");
        QTest::newRow("after a seek, nothing before the read") << 12 << 5 << 6 << 9 << QByteArray(".....77444..");
        QTest::newRow("near the end") << 6 << 3 << 4 << 5 << QByteArray("...774");
        QTest::newRow("window no longer than the hurried pieces") << 8 << 2 << 6 << 6 << QByteArray("..77665.");
        QTest::newRow("a window past the media's end") << 4 << 1 << 2 << 9 << QByteArray(".774");
    }

    void piecesNearTheReadComeFirstAndFarOnesWait()
    {
        QFETCH(int, pieces);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, windowEnd);
        QFETCH(QByteArray, expected);
        QCOMPARE(picture(ReadingPriorities(pieces, 1, first, last, windowEnd, 2)), expected);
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
