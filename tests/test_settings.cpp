/*
 * Checks the config.ini helpers from Settings.h against real files in a fresh TempHome per case.
 * The helpers covered are PrepareSettingsFile on first and repeated starts and as a repair pass,
 * ReadSetting's lookup rules, WriteSetting's in-place edits, SettingNumber's parsing and
 * NewInstallationId's shape. Each case writes the file's bytes, calls one helper and compares the
 * returned string or the exact bytes afterwards. The expected outputs therefore pin down the file
 * dialect: CRLF by default, case-insensitive names, first match wins and values cut at 254
 * characters.
 */
#include "TempHome.h"
#include "core/settings/Settings.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Appended after the line under test so that it ends in the same CRLF as the lines
// PrepareSettingsFile writes.
const QString Crlf = QStringLiteral("\r\n");

// The file a first start writes, with the installation id left as a pattern.
QRegularExpression firstRunFile()
{
    // \A and \z anchor the whole file, so an extra, missing or reordered line fails the match; the
    // only capture is the digits of the [User] Name.
    return QRegularExpression(QStringLiteral(
        "\\A\\[main\\]\r\nName=Zorbidud\r\n\\[User\\]\r\nName=(\\d+)\r\n\\[Skin\\]\r\nNum=0\r\n"
        "\\[Ver\\]\r\nName=3\\.1\r\n\\[S_q\\]\r\nts=3\r\nquit=2\r\nqvodk=2\r\ns_size=2\r\nh_w=13560\r\n"
        "h_h=8475\r\ns_h=2\r\ns_bo=2\r\ns_jd=2\r\ns_jj=2\r\nqvodqi=2\r\ns_pao=2\r\n\\z"));
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    // A first call on a missing file must produce exactly the pattern above, and a second call on
    // that complete file must leave it byte for byte unchanged.
    void firstStartWritesTheSixteenValuesAndSecondChangesNothing()
    {
        TempHome home;
        const QString path = home.file("config.ini");
        // The returned string is the [S_q] ni_x value, as the foreign-lines test shows with ni_x=2
        // giving "2"; a fresh file has no ni_x, so "0" comes back.
        QCOMPARE(PrepareSettingsFile(path), QString("0"));
        const QByteArray first = home.read("config.ini");
        const auto match = firstRunFile().match(QString::fromUtf8(first));
        QVERIFY2(match.hasMatch(), first.constData());
        // The generated id starts with the four-digit year of QDate::currentDate(), matching the
        // date prefix checked in the installation-id test.
        QVERIFY(match.captured(1).startsWith(QString::number(QDate::currentDate().year())));

        QCOMPARE(PrepareSettingsFile(path), QString("0"));
        QCOMPARE(home.read("config.ini"), first);
    }

    void repairOnStart_data()
    {
        // Rows starting with '[' carry their own section header; the others are placed under [S_q]
        // by the test body.
        QTest::addColumn<QString>("line");      // a line of [S_q] (or a whole section) in an otherwise complete file
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Empty, zero or non-number [S_q] flags are repaired to 2, while a 1 survives as shown by
        // the s_bo row.
        QTest::newRow("empty s_size") << "s_size=" << "S_q" << "s_size" << "2";
        QTest::newRow("zero s_size") << "s_size=0" << "S_q" << "s_size" << "2";
        QTest::newRow("non-number quit") << "quit=abc" << "S_q" << "quit" << "2";
        QTest::newRow("off stays off") << "s_bo=1" << "S_q" << "s_bo" << "1";
        // h_w is only replaced when it reads as zero: 0 becomes 13560, and 20000 is kept.
        QTest::newRow("zero width") << "h_w=0" << "S_q" << "h_w" << "13560";
        QTest::newRow("kept width") << "h_w=20000" << "S_q" << "h_w" << "20000";
        // ts is kept only when it is 1 or 2; 0 and 7 both fall back to 3.
        QTest::newRow("ts 2 survives") << "ts=2" << "S_q" << "ts" << "2";
        QTest::newRow("ts 1 survives") << "ts=1" << "S_q" << "ts" << "1";
        QTest::newRow("ts 0 becomes 3") << "ts=0" << "S_q" << "ts" << "3";
        QTest::newRow("ts 7 becomes 3") << "ts=7" << "S_q" << "ts" << "3";
        QTest::newRow("skin 5 left alone") << "[Skin]\r\nNum=5" << "Skin" << "Num" << "5";
        QTest::newRow("old version") << "[Ver]\r\nName=3.0" << "Ver" << "Name" << "3.1";
        // Section and key names are matched without regard to case, so [ver] name=3.0 is still
        // raised to Name 3.1.
        QTest::newRow("lower-case section") << "[ver]\r\nname=3.0" << "Ver" << "Name" << "3.1";
    }
    void repairOnStart()
    {
        QFETCH(QString, line);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TempHome home;
        // The line under test comes first, so it wins over the complete section written after it.
        const QString sectionFirst = line.startsWith('[') ? line : "[S_q]\r\n" + line;
        // Only the one line is written; PrepareSettingsFile must add every other section and key,
        // and reads take the first match, so the tested line is what ReadSetting sees unless
        // Prepare changed it.
        home.write("config.ini", (sectionFirst + Crlf).toUtf8());
        PrepareSettingsFile(home.file("config.ini"));
        // The "0" default differs from every expected value, so a key that Prepare failed to keep
        // or add fails the comparison.
        QCOMPARE(ReadSetting(home.file("config.ini"), section, key, "0"), expected);
    }

    void repairRegeneratesAMissingInstallationId_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("zero") << "[User]\r\nName=0\r\n";
        QTest::newRow("empty") << "[User]\r\nName=\r\n";
        QTest::newRow("absent") << "[main]\r\nName=Zorbidud\r\n";
    }
    // A [User] Name of zero, an empty one or no [User] section at all must each be replaced by a
    // fresh id of 12 to 17 digits.
    void repairRegeneratesAMissingInstallationId()
    {
        QFETCH(QString, stored);
        TempHome home;
        home.write("config.ini", stored.toUtf8());
        PrepareSettingsFile(home.file("config.ini"));
        const QString id = ReadSetting(home.file("config.ini"), "User", "Name", "0");
        QVERIFY2(QRegularExpression("^\\d{12,17}$").match(id).hasMatch(), qPrintable(id));
    }

    // Hand-written lines, unknown keys and an unknown section survive Prepare; the startsWith
    // check shows nothing is inserted before extra=keep me, and [Other] keeps its blanks around
    // '='.
    void prepareReturnsTheProtocolFlagAndKeepsForeignLines()
    {
        TempHome home;
        const QByteArray own = "; written by hand\r\n[S_q]\r\nni_x=2\r\nextra=keep me\r\n[Other]\r\nx = y\r\n";
        home.write("config.ini", own);
        QCOMPARE(PrepareSettingsFile(home.file("config.ini")), QString("2"));
        const QByteArray after = home.read("config.ini");
        QVERIFY(after.startsWith("; written by hand\r\n[S_q]\r\nni_x=2\r\nextra=keep me\r\n"));
        QVERIFY(after.contains("[Other]\r\nx = y\r\n"));
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // 300 characters long, so the "cut at 254" row proves that reads truncate the value.
        const QByteArray longValue(300, 'x');
        QTest::newRow("absent key gives default") << QByteArray("[S_q]\r\nquit=2\r\n") << "S_q" << "ts" << "0";
        QTest::newRow("absent section") << QByteArray("[S_q]\r\nquit=2\r\n") << "User" << "Name" << "0";
        QTest::newRow("empty value") << QByteArray("[S_q]\r\nquit=\r\n") << "S_q" << "quit" << "";
        QTest::newRow("case-insensitive") << QByteArray("[user]\r\nNAME=abc\r\n") << "User" << "name" << "abc";
        QTest::newRow("blanks trimmed") << QByteArray("[ S_q ]\r\n  quit =  1  \r\n") << "S_q" << "quit" << "1";
        QTest::newRow("first duplicate wins") << QByteArray("[S_q]\r\nquit=1\r\nquit=2\r\n") << "S_q" << "quit" << "1";
        // The second header differs only in case, so it names the same section, and the first one
        // found is used.
        QTest::newRow("first section wins") << QByteArray("[S_q]\r\nquit=1\r\n[s_q]\r\nquit=2\r\n") << "S_q" << "quit" << "1";
        // A key counts only under its own header: quit in [A] is not found for [S_q].
        QTest::newRow("key of another section") << QByteArray("[A]\r\nquit=1\r\n[S_q]\r\n") << "S_q" << "quit" << "0";
        QTest::newRow("no section headers") << QByteArray("quit=1\r\n") << "S_q" << "quit" << "0";
        // Lone \n, lone \r and \r\n all end a line, and x, which has no '=', is skipped without
        // breaking the section.
        QTest::newRow("mixed line ends") << QByteArray("[A]\nk=1\r\n[S_q]\rx\nquit=7\n") << "S_q" << "quit" << "7";
        QTest::newRow("no final line end") << QByteArray("[S_q]\r\nquit=5") << "S_q" << "quit" << "5";
        QTest::newRow("cut at 254") << QByteArray("[S_q]\r\nv=" + longValue + "\r\n") << "S_q" << "v" << QString(254, 'x');
        // The explicit length 15 keeps the NUL and the bytes after it in the array; the value read
        // stops at the NUL, giving "ab".
        QTest::newRow("cut at NUL") << QByteArray("[S_q]\r\nv=ab\0cd\r\n", 15) << "S_q" << "v" << "ab";
        QTest::newRow("chinese value") << QByteArray("[User]\r\nu_name=小明\r\n") << "User" << "u_name"
                                       << QString::fromUtf8("小明");
        // A 1 MiB line with no '=' or header ahead of the section must not stop the scan.
        QTest::newRow("1 MB line before") << QByteArray(1 << 20, 'z') + "\r\n[S_q]\r\nquit=1\r\n" << "S_q" << "quit" << "1";
    }
    void reads()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TempHome home;
        home.write("config.ini", content);
        QCOMPARE(ReadSetting(home.file("config.ini"), section, key, "0"), expected);
    }

    // A missing file and a directory both read as the default, and a write aimed at a directory
    // leaves it a directory.
    void missingOrUnreadableFileReadsDefault()
    {
        TempHome home;
        QCOMPARE(ReadSetting(home.file("config.ini"), "S_q", "quit", "0"), QString("0"));
        QVERIFY(QDir(home.path()).mkdir("dir.ini"));
        QCOMPARE(ReadSetting(home.file("dir.ini"), "S_q", "quit", "0"), QString("0"));
        WriteSetting("S_q", "quit", "1", home.file("dir.ini"));
        QVERIFY(QFileInfo(home.file("dir.ini")).isDir());
    }

    void writes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // An empty before means no file is written at all (see the test body), so WriteSetting
        // must create it with CRLF line ends.
        QTest::newRow("creates file") << QByteArray() << "Skin" << "Num" << "2" << QByteArray("[Skin]\r\nNum=2\r\n");
        // The names are matched regardless of case, but only the value changes; the file's own
        // spelling Num and every other line stay as they were.
        QTest::newRow("replaces only its line")
            << QByteArray("; note\r\n[Skin]\r\nNum=0\r\nOther=1\r\n\r\n[S_q]\r\nquit=2\r\n") << "skin" << "NUM" << "3"
            << QByteArray("; note\r\n[Skin]\r\nNum=3\r\nOther=1\r\n\r\n[S_q]\r\nquit=2\r\n");
        // A new key goes after the section's last key and before the blank line that separates it
        // from [User].
        QTest::newRow("adds key after the section's last line")
            << QByteArray("[S_q]\r\nquit=2\r\n\r\n[User]\r\nName=1\r\n") << "S_q" << "ts" << "1"
            << QByteArray("[S_q]\r\nquit=2\r\nts=1\r\n\r\n[User]\r\nName=1\r\n");
        // The file's \n line end is reused for the new section, and the missing final line end is
        // added before it.
        QTest::newRow("adds section in the file's own line ends")
            << QByteArray("[S_q]\nquit=2") << "User" << "u_name" << "bob"
            << QByteArray("[S_q]\nquit=2\n[User]\nu_name=bob\n");
        // quit=9 sits before any header, so it is not part of [S_q], and a new [S_q] section is
        // appended.
        QTest::newRow("keeps lines before any section")
            << QByteArray("junk line\nquit=9\n") << "S_q" << "quit" << "1"
            << QByteArray("junk line\nquit=9\n[S_q]\nquit=1\n");
        // Each CR and each LF in the value becomes a space: "a\r\n[S_q]\nquit=1" is written as "a
        // [S_q] quit=1" on a single line.
        QTest::newRow("line breaks in a value cannot add lines")
            << QByteArray("[User]\r\n") << "User" << "u_name" << "a\r\n[S_q]\nquit=1"
            << QByteArray("[User]\r\nu_name=a  [S_q] quit=1\r\n");
        // Only the first of the duplicate keys is rewritten, which matches ReadSetting's rule that
        // the first duplicate wins.
        QTest::newRow("first duplicate is the one written")
            << QByteArray("[S_q]\r\nquit=1\r\nquit=2\r\n") << "S_q" << "quit" << "5"
            << QByteArray("[S_q]\r\nquit=5\r\nquit=2\r\n");
    }
    void writes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        TempHome home;
        if (!before.isEmpty())
            home.write("config.ini", before);
        WriteSetting(section, key, value, home.file("config.ini"));
        QCOMPARE(home.read("config.ini"), after);
        QVERIFY(QDir(home.path()).entryList(QDir::Files).size() == 1);   // no temporary file left behind
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        // The whole trimmed text must be an integer: surrounding blanks are allowed, trailing junk
        // gives 0, and a minus sign is accepted.
        QTest::newRow("plain") << "13560" << 13560;
        QTest::newRow("blanks") << " 2 " << 2;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("words") << "abc" << 0;
        QTest::newRow("trailing junk") << "12abc" << 0;
        QTest::newRow("negative") << "-3" << -3;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(SettingNumber(text), number);
    }

    void installationIdIsDateDigitsAndThreeRandomDigits()
    {
        const QDate today = QDate::currentDate();
        const QString id = NewInstallationId();
        // The date part has no zero padding: year Y, month 3, day 7 gives "Y37".
        const QString datePart = QStringLiteral("%1%2%3").arg(today.year()).arg(today.month()).arg(today.day());
        QVERIFY2(id.startsWith(datePart), qPrintable(id));
        const int tail = id.right(3).toInt();
        // The last three digits must lie between 100 and 999, so the random part never starts with
        // 0.
        QVERIFY(tail >= 100 && tail <= 999);
    }
};

// No QApplication is created, since these helpers only touch files and dates.
QTEST_APPLESS_MAIN(TestSettings)
#include "test_settings.moc"
