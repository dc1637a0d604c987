#include "app/CommandLineText.h"

#include <QTest>

// The command line a later copy hands on, built from its already split arguments.
class TestCommandLineText : public QObject
{
    Q_OBJECT
private slots:
    void joinsArgumentsAfterTheProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("text");
        QTest::newRow("program only") << QStringList{"/usr/bin/zorbidud"} << "";
        QTest::newRow("nothing at all") << QStringList{} << "";
        QTest::newRow("one path") << QStringList{"zorbidud", "/media/a.rmvb"} << "/media/a.rmvb";
        QTest::newRow("several arguments") << QStringList{"zorbidud", "a", "b", "c"} << "a b c";
        QTest::newRow("path with spaces") << QStringList{"zorbidud", "/media/My Films/a b.mkv"}
                                          << "\"/media/My Films/a b.mkv\"";
        QTest::newRow("link with a leading space") << QStringList{"zorbidud", " zorb://abc-12/"} << "\" zorb://abc-12/\"";
        QTest::newRow("tab inside") << QStringList{"zorbidud", "a\tb"} << "\"a\tb\"";
        QTest::newRow("empty argument") << QStringList{"zorbidud", "", "x"} << "\"\" x";
        QTest::newRow("quotes kept") << QStringList{"zorbidud", "\"zorb://abc-12/\""} << "\"zorb://abc-12/\"";
        QTest::newRow("chinese") << QStringList{"zorbidud", "/视频/第一集.mp4"} << "/视频/第一集.mp4";
        QTest::newRow("mixed") << QStringList{"zorbidud", "qvod://1|x|", "/视频/第 二.mp4"} << "qvod://1|x| \"/视频/第 二.mp4\"";
    }
    void joinsArgumentsAfterTheProgram()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        QCOMPARE(CommandLineText(arguments), text);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineText)
#include "test_command_line_text.moc"
