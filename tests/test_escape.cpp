/*
 * Checks that EscapeText and UnescapeText reverse each other on a table of plain and escaped
 * pairs. A second table holds malformed or partial escapes, which unescaping must leave as they
 * stand. Lower-case hex is still decoded.
 */
#include "core/text/EscapeText.h"

#include <QtTest>

class TestEscape : public QObject
{
    Q_OBJECT
private slots:
    void escape_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("escaped");
        // Letters, digits and @*_+-./ stay as they are; every other character below 256 becomes
        // %XX.
        QTest::newRow("untouched set") << "AZaz09@*_+-./" << "AZaz09@*_+-./";
        QTest::newRow("separators") << "a|b&c d" << "a%7Cb%26c%20d";
        // Upper-case hex is used: é is U+00E9 and so becomes %E9, and ~ becomes %7E.
        QTest::newRow("latin-1 upper hex") << QString::fromUtf8("é~") << "%E9%7E";
        QTest::newRow("chinese") << QString::fromUtf8("大话") << "%u5927%u8BDD";
        QTest::newRow("apostrophe backslash newline") << "it's\\\n" << "it%27s%5C%0A";
        // Characters above U+FFFF are escaped one UTF-16 unit at a time, giving two %u groups.
        QTest::newRow("outside BMP is two units") << QString::fromUtf8("😀") << "%uD83D%uDE00";
        QTest::newRow("empty") << "" << "";
    }
    void escape()
    {
        QFETCH(QString, plain);
        QFETCH(QString, escaped);
        QCOMPARE(EscapeText(plain), escaped);
        // Unescaping the expected text must give back the plain text, so no row loses information
        // either way.
        QCOMPARE(UnescapeText(escaped), plain);
    }

    void unescapeLeavesMalformedAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no percent") << "movie.mp4" << "movie.mp4";
        QTest::newRow("lone percent at end") << "100%" << "100%";
        QTest::newRow("one digit") << "%4" << "%4";
        QTest::newRow("not hex") << "%zz%G1" << "%zz%G1";
        // %u needs four hex digits. With fewer, the decoder tries %XX at the same percent sign
        // instead, but "u1" is not hex, so the text is kept.
        QTest::newRow("short %u falls back to %XX") << "%u12" << "%u12";
        QTest::newRow("%u with bad digit") << "%u12G4" << "%u12G4";
        QTest::newRow("lower-case hex accepted") << "%e9%u5927" << QString::fromUtf8("é大");
        // A %u with no hex after it stays literal, and decoding goes on from the next character,
        // so %41 still becomes A.
        QTest::newRow("%u then two-digit") << "%u%41" << "%uA";
    }
    void unescapeLeavesMalformedAlone()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(UnescapeText(text), expected);
    }
};

QTEST_APPLESS_MAIN(TestEscape)
#include "test_escape.moc"
