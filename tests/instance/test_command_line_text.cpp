/*
 * Checks how a later copy's split arguments become one command-line string and how the hand-off
 * message carrying that string is read back. The first two tests feed CommandLineText argument
 * lists and compare the joined text, then split it again with QProcess::splitCommand to show
 * nothing is lost. The last test decodes HandOffMessage strings into a working folder and a
 * command line, covering both encoded messages and bare command lines.
 */
#include "app/CommandLineText.h"
#include "app/CommandMedia.h"

#include <QProcess>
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
        // The first element is dropped as the program, so a lone program and an empty list both
        // give empty text.
        QTest::newRow("program only") << QStringList{"/usr/bin/zorbidud"} << "";
        QTest::newRow("nothing at all") << QStringList{} << "";
        QTest::newRow("one path") << QStringList{"zorbidud", "/media/a.rmvb"} << "/media/a.rmvb";
        QTest::newRow("several arguments") << QStringList{"zorbidud", "a", "b", "c"} << "a b c";
        QTest::newRow("path with spaces") << QStringList{"zorbidud", "/media/My Films/a b.mkv"}
                                          << "\"/media/My Films/a b.mkv\"";
        // Any whitespace forces quotes, including a leading space or a tab, not only spaces inside
        // a path.
        QTest::newRow("link with a leading space") << QStringList{"zorbidud", " zorb://abc-12/"} << "\" zorb://abc-12/\"";
        QTest::newRow("tab inside") << QStringList{"zorbidud", "a\tb"} << "\"a\tb\"";
        // An empty argument becomes a pair of quotes, so it still counts as an argument between
        // its neighbours.
        QTest::newRow("empty argument") << QStringList{"zorbidud", "", "x"} << "\"\" x";
        // Quotes already in an argument without whitespace pass through unchanged and are not
        // escaped.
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

    // The arguments come back apart as they were given, for CommandMedia to sort them.
    void argumentsComeBackApart()
    {
        const QStringList arguments{"zorbidud", "/media/My Films/a b.mkv", "b.mp4", "file:///m/%E7%89%87.mp4", "/视频/第 二.mp4"};
        // mid(1) drops the program name, which CommandLineText leaves out.
        QCOMPARE(QProcess::splitCommand(CommandLineText(arguments)), arguments.mid(1));
    }

    // A later copy's message: the folder it started in and its command line; an older copy's
    // message (no folder) is its command line alone.
    void handOffMessageCarriesTheFolder_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("command");
        QTest::newRow("folder and command") << HandOffMessage{"/home/me/影片", "\"a b.mp4\" c.mp4"}.encode()
                                            << "/home/me/影片" << "\"a b.mp4\" c.mp4";
        QTest::newRow("folder, no command") << HandOffMessage{"/home/me", ""}.encode() << "/home/me" << "";
        // Text with no NUL is taken whole as the command line, with an empty folder.
        QTest::newRow("older copy") << "/media/a.rmvb" << "" << "/media/a.rmvb";
        QTest::newRow("older copy, empty") << "" << "" << "";
        // Decoding splits at the first NUL only, and later NULs stay in the command line.
        QTest::newRow("only the first NUL parts") << QString("/f") + QChar(0) + "a" + QChar(0) + "b" << "/f"
                                                 << QString("a") + QChar(0) + "b";
    }
    void handOffMessageCarriesTheFolder()
    {
        QFETCH(QString, message);
        QFETCH(QString, folder);
        QFETCH(QString, command);
        const HandOffMessage decoded = HandOffMessage::decode(message);
        QCOMPARE(decoded.workingFolder, folder);
        QCOMPARE(decoded.commandLine, command);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineText)
#include "test_command_line_text.moc"
