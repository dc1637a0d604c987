// File names as bytes and as text: every name comes back to the same bytes, and a name
// in valid UTF-8 reads as its own characters.
#include "core/text/FileNameText.h"

#include <QtTest>

// Each byte string must survive the trip to text and back. When the bytes are valid UTF-8, the
// text must also match an ordinary decode.
class TestFileNameText : public QObject
{
    Q_OBJECT
private slots:
    // The valid rows include byte order marks in three positions. The invalid rows cover a
    // surrogate, an overlong form, a cut sequence and a value beyond U+10FFFF.
    void bytesSurviveTheTripThroughText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("validUtf8");
        QTest::newRow("plain") << QByteArray("/v/a.mp4") << true;
        QTest::newRow("chinese") << QByteArray("/v/\xE5\xA4\xA7\xE8\xAF\x9D.mp4") << true;
        QTest::newRow("outside the basic plane") << QByteArray("\xF0\x9F\x98\x80.mkv") << true;
        QTest::newRow("byte order mark first") << QByteArray("\xEF\xBB\xBF" "a.mp4") << true;
        QTest::newRow("byte order mark inside") << QByteArray("a\xEF\xBB\xBF" "b") << true;
        QTest::newRow("nothing but byte order marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") << true;
        QTest::newRow("latin-1 byte") << QByteArray("caf\xE9.mp4") << false;
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80x") << false;
        QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF" "b") << false;
        QTest::newRow("cut sequence at the end") << QByteArray("a\xE5\xA4") << false;
        QTest::newRow("stray bytes around a mark") << QByteArray("1\xED\xBB\xBB\xEF\xBB\xBF\xBB") << false;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
        // Empty input counts as valid and must give empty text.
        QTest::newRow("empty") << QByteArray() << true;
    }
    void bytesSurviveTheTripThroughText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, validUtf8);
        const QString text = FileNameFromBytes(bytes);
        // This check holds for every row, including the invalid ones, so no byte may be dropped or
        // replaced.
        QCOMPARE(FileNameToBytes(text), bytes);
        if (validUtf8) {
            // ConvertInitialBom keeps a leading byte order mark as U+FEFF instead of skipping it,
            // so a name starting with one must show it.
            QStringDecoder asWritten(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            QCOMPARE(text, QString(asWritten(bytes)));
        }
    }
};

QTEST_APPLESS_MAIN(TestFileNameText)
#include "test_file_name_text.moc"
