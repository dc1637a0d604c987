/*
 * Tests how HistoryStore writes the network list date.dat and the local list date_f.dat, and the
 * pages c.htm and f.htm built from them. It also tests HistoryPageText and FitDisplayWidth. Each
 * test writes files into a TempHome folder, calls the store, then compares exact bytes. Lines end
 * in CRLF and fields are split by '|'. Network lines have seven fields keyed by a numeric id, and
 * local lines have three fields keyed by the exact path. The helpers below build the expected
 * lines and pages.
 */
#include "TempHome.h"
#include "core/text/FileNameText.h"
#include "core/text/DisplayWidth.h"
#include "history/HistoryPage.h"
#include "history/HistoryStore.h"
#include "core/text/EscapeText.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The name part of a path, as the player's title shows it.
QString MediaStartTitle(const QString &path)
{
    // Without a slash, lastIndexOf gives -1, so the whole path is returned.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Each item is followed by CRLF, so an empty item gives a blank line.
QByteArray lines(std::initializer_list<const char *> items)
{
    QByteArray out;
    for (const char *item : items)
        out += QByteArray(item) + "\r\n";
    return out;
}

// For example, networkLine(5) gives "5|t5|e|http%3A//x/5.mp4|1|2|0". The last field is the
// position.
QByteArray networkLine(int id, int position = 0)
{
    return QByteArray::number(id) + "|t" + QByteArray::number(id) + "|e|http%3A//x/" + QByteArray::number(id)
        + ".mp4|1|2|" + QByteArray::number(position);
}

// The fixed text of a history page around its rows.
QByteArray pageWithRows(const QByteArray &rows)
{
    // Pages are compared whole, so this fixed text must match the generator byte for byte, odd
    // spellings included.
    return QByteArray(
               "<html><head><title></title><style type=\"text/css\">*{margin:0;padding:0;border:0px;}body{overflow:auto;"
               "backgrond:#ffffff;}a:link,a:visited,a:active,a:hover{color:#020202;text-decoration:none;display:block}"
               "td{padding:3px 2px 3px 2px;font-size:12px; border-bottom:1PX solid #CCC;}td img{width:11px;height:11px;}"
               "</style></head><body oncontextmenu=\"return false\" ondragstart=\"return false\"><table id=\"v1\" "
               "width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\">")
        + rows
        + "</table><div style=\"dispaly:none\" id=\"vd\"></div>\r\n"
          "<script type=\"text/javascript\">\r\n"
          "var obj=document.getElementById(\"v1\");\r\n"
          "var ob1=document.getElementById(\"vd\");\r\n"
          "for(var i=0;i<obj.rows.length;i++){\r\n"
          "obj.rows[i].onmouseover=function(){ob1.style.background=this.style.backgroundColor;"
          "this.style.background=\"#D6EEAF\";}\r\n"
          "obj.rows[i].onmouseout=function(){this.style.background=ob1.style.background;}\r\n"
          "if(obj.rows[i].rowIndex%2==1){obj.rows[i].style.backgroundColor=\"#eeeeee\";}"
          "else{obj.rows[i].style.backgroundColor=\"#ffffff\";}}\r\n"
          "</script></body></html>\r\n\r\n";
}

QByteArray row(int n, const QByteArray &title, const QByteArray &shortTitle)
{
    const QByteArray num = QByteArray::number(n);
    return "<tr><td align=left width=96%><a title=\"" + title + "\" href=open://" + num + ">\xC2\xB7" + shortTitle
        + "</a></td><td width=3%><a href=delk://" + num + "><img src=\"i.gif\" alt=\"\xE5\x88\xA0\xE9\x99\xA4\"></a></td></tr>";
}

// This is the only row of a page whose list has nothing to show.
const QByteArray EmptyRow = "<tr><td colspan=2 align=center>\xE6\x9A\x82\xE6\x97\xA0\xE8\xA7\x82\xE7\x9C\x8B\xE8\xAE\xB0\xE5\xBD\x95</td></tr>";

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    // A newly made file holds just CRLF. The first add puts its entry before that blank line, and
    // the second add drops the blank line.
    void firstAddsLeaveOneEmptyLineThenNone()
    {
        TempHome home;
        HistoryStore store(home.path());
        store.EnsureHistoryFile("date.dat");
        QCOMPARE(home.read("date.dat"), QByteArray("\r\n"));
        store.AddNetworkEntry(12, "%u5927", "%u7B2C1%u96C6", "http%3A//h/a.mp4", 1, 1, 0);
        QCOMPARE(home.read("date.dat"), QByteArray("12|%u5927|%u7B2C1%u96C6|http%3A//h/a.mp4|1|1|0\r\n\r\n"));
        store.AddNetworkEntry(13, "b", "e", "u", 0, 2, 0);
        QCOMPARE(home.read("date.dat"), lines({"13|b|e|u|0|2|0", "12|%u5927|%u7B2C1%u96C6|http%3A//h/a.mp4|1|1|0"}));
    }

    void addRemovesEveryOlderLineOfTheSameKey()
    {
        TempHome home;
        QByteArray content;
        for (int n = 1; n <= 45; ++n)
            content += (n == 3 || n == 40 ? networkLine(7, n) : n == 20 ? QByteArray("007|padded|e|u|1|1|5")
                        : n == 30 ? QByteArray("x7|not a number|e|u|1|1|5") : networkLine(100 + n)) + "\r\n";
        home.write("date.dat", content);
        HistoryStore store(home.path());
        store.AddNetworkEntry(7, "t7", "e", "u", 1, 2, 0);
        // Splitting on LF leaves an empty piece after the final CRLF, so the size check subtracts
        // one.
        const QList<QByteArray> after = home.read("date.dat").split('\n');
        QCOMPARE(after.first(), QByteArray("7|t7|e|u|1|2|0\r"));
        QCOMPARE(home.read("date.dat").count("\n7|"), 0);
        QVERIFY(!home.read("date.dat").contains("007|"));
        QVERIFY(home.read("date.dat").contains("x7|not a number"));
        QCOMPARE(after.size() - 1, 45 - 3 + 1);
    }

    void addKeepsAtMostTheFirstHundredOldLines()
    {
        TempHome home;
        QByteArray content;
        // With 150 old lines, the new line is followed by only the first 100 old ones: 101 lines,
        // ending with networkLine(100).
        for (int n = 1; n <= 150; ++n)
            content += networkLine(n) + "\r\n";
        home.write("date.dat", content);
        HistoryStore store(home.path());
        store.AddNetworkEntry(500, "new", "e", "u", 0, 1, 0);
        QList<QByteArray> after = HistoryLines(home.read("date.dat"));
        QCOMPARE(after.size(), 101);
        QCOMPARE(after.first(), QByteArray("500|new|e|u|0|1|0"));
        QCOMPARE(after.at(1), networkLine(1));
        QCOMPARE(after.last(), networkLine(100));

        // Id 50 is inside the kept window, so its old line goes: 99 old lines plus the new one
        // make 100.
        store.AddNetworkEntry(50, "again", "e", "u", 0, 1, 0);   // a duplicate inside the window
        after = HistoryLines(home.read("date.dat"));
        QCOMPARE(after.size(), 100);
        QCOMPARE(after.first(), QByteArray("50|again|e|u|0|1|0"));
        QVERIFY(!after.contains(networkLine(50)));
    }

    void localEntriesAreKeyedByExactPath()
    {
        TempHome home;
        home.write("date_f.dat", "\r\n");
        HistoryStore store(home.path());
        store.AddLocalEntry("a.mp4", "/v/a.mp4", 0);
        store.AddLocalEntry("b.mp4", "/v/b.mp4", 0);
        // The position stays on a's line as it moves down. Re-adding a sets the position back to 0
        // and moves it to the front.
        store.SaveLocalPosition("/v/a.mp4", 95);
        store.AddLocalEntry("A.mp4", "/v/A.mp4", 0);
        QCOMPARE(home.read("date_f.dat"), lines({"A.mp4|/v/A.mp4|0", "b.mp4|/v/b.mp4|0", "a.mp4|/v/a.mp4|95"}));
        store.AddLocalEntry("a.mp4", "/v/a.mp4", 0);
        QCOMPARE(home.read("date_f.dat"), lines({"a.mp4|/v/a.mp4|0", "A.mp4|/v/A.mp4|0", "b.mp4|/v/b.mp4|0"}));

        const QByteArray before = home.read("date_f.dat");
        // Paths match by case, so "/V/A.MP4" finds no line and the file keeps its bytes.
        store.SaveLocalPosition("/V/A.MP4", 10);
        QCOMPARE(home.read("date_f.dat"), before);
    }

    // No text from a portal, a page or a file name may add, split or shift a history line.
    void textsThatWouldBreakALineAreNotRecorded_data()
    {
        QTest::addColumn<QString>("text");
        // Each row holds CR, LF, NUL or the field separator.
        QTest::newRow("CR LF and a forged line") << "x\r\n9|/evil|0";
        QTest::newRow("lone LF") << "x\ny";
        QTest::newRow("lone CR") << "x\ry";
        QTest::newRow("NUL") << QString::fromUtf8("x\0y", 3);
        QTest::newRow("field separator") << "x|y";
    }
    void textsThatWouldBreakALineAreNotRecorded()
    {
        QFETCH(QString, text);
        TempHome home;
        home.write("date_f.dat", "a|/a|3\r\n");
        home.write("date.dat", "1|t|e|u|0|1|5\r\n");
        HistoryStore store(home.path());
        store.AddLocalEntry(text, "/v/ok.mp4", 0);
        store.AddLocalEntry("ok.mp4", "/v/" + text, 0);
        // The store rejects such text in any of these fields, whether title, path, episode or
        // address, and leaves both files unchanged.
        QCOMPARE(home.read("date_f.dat"), QByteArray("a|/a|3\r\n"));
        store.AddNetworkEntry(7, text, "e", "u", 0, 1, 0);
        store.AddNetworkEntry(7, "t", text, "u", 0, 1, 0);
        store.AddNetworkEntry(7, "t", "e", text, 0, 1, 0);
        QCOMPARE(home.read("date.dat"), QByteArray("1|t|e|u|0|1|5\r\n"));

        // An ordinary item is still recorded after them.
        store.AddLocalEntry("ok.mp4", "/v/ok.mp4", 0);
        // The new line goes in front of the existing one.
        QCOMPARE(home.read("date_f.dat"), QByteArray("ok.mp4|/v/ok.mp4|0\r\na|/a|3\r\n"));
    }

    void aFileNameThatIsNotUtf8IsKeptByteForByte()
    {
        TempHome home;
        home.write("date_f.dat", "\r\n");
        HistoryStore store(home.path());
        // The Latin-1 byte and 0xFF are not UTF-8. The line must still hold those raw bytes after
        // the position is saved.
        const QString path = FileNameFromBytes("/v/caf\xE9 \xFF.mp4");
        store.AddLocalEntry(MediaStartTitle(path), path, 0);
        store.SaveLocalPosition(path, 42);
        QCOMPARE(home.read("date_f.dat"), QByteArray("caf\xE9 \xFF.mp4|/v/caf\xE9 \xFF.mp4|42\r\n"));
        // The page shows it with replacement marks and still links to its line.
        QVERIFY(home.read("f.htm").contains("href=open://1>"));
    }

    void historyFilesAndPagesAreForTheOwnerOnly()
    {
        TempHome home;
        HistoryStore store(home.path());
        store.EnsureHistoryFile("date.dat");
        home.write("date_f.dat", "\r\n");
        // The file is made readable by group and others first. Writing must narrow it back to
        // owner read and write.
        QFile::setPermissions(home.file("date_f.dat"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
        store.AddNetworkEntry(1, "t", "e", "u", 0, 1, 0);
        store.AddLocalEntry("a", "/a", 0);
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        for (const char *name : {"date.dat", "date_f.dat", "c.htm", "f.htm"})
            QVERIFY2(QFile::permissions(home.file(name)) == ownerOnly, name);
    }

    void savePositionRewritesMatchingLinesAndDropsNonEntries()
    {
        TempHome home;
        // This file has a leading blank line, junk, a short line "012|dup|e" and a line that is
        // not valid UTF-8. After the save, the blank line and junk are gone. "012" is rewritten as
        // 12, padded to seven fields and given the position. The invalid line is kept, and a final
        // CRLF is added.
        home.write("date.dat", "\r\n12|t|e|u|1|5|0\r\nnot an entry\r\n9|x|e|u|0|1|33\r\n012|dup|e\r\n\xFF\xFE|bad utf8|e|u|1|1|1");
        HistoryStore store(home.path());
        store.SaveNetworkPosition(12, 754);
        QCOMPARE(home.read("date.dat"),
                 QByteArray("12|t|e|u|1|5|754\r\n9|x|e|u|0|1|33\r\n12|dup|e||||754\r\n\xFF\xFE|bad utf8|e|u|1|1|1\r\n"));
    }

    void removeCountsEveryLine()
    {
        TempHome home;
        home.write("date.dat", lines({"1|a|e|u|0|1|0", "", "3|c|e|u|0|1|0"}));
        HistoryStore store(home.path());
        QSignalSpy built(&store, &HistoryStore::pageBuilt);
        // Blank lines count, so number 2 is the blank line.
        store.RemoveEntry("date.dat", 2);
        QCOMPARE(home.read("date.dat"), lines({"1|a|e|u|0|1|0", "3|c|e|u|0|1|0"}));
        QCOMPARE(built.count(), 1);
        // The second signal argument is the path of the rebuilt page.
        QCOMPARE(built.at(0).at(1).toString(), home.file("c.htm"));
        QVERIFY(home.read("c.htm").contains("href=open://2>"));

        store.RemoveEntry("date.dat", 2);
        QCOMPARE(home.read("date.dat"), lines({"1|a|e|u|0|1|0"}));
        store.RemoveEntry("date.dat", 1);
        // Removing the last entry leaves one CRLF, the same as a newly made file.
        QCOMPARE(home.read("date.dat"), QByteArray("\r\n"));
    }

    void removeBeyondTheEndChangesNothing()
    {
        TempHome home;
        const QByteArray content = lines({"1|a|e|u|0|1|0", ""});
        home.write("date.dat", content);
        HistoryStore store(home.path());
        QSignalSpy built(&store, &HistoryStore::pageBuilt);
        // The file has two lines, the second one blank. Numbers outside 1..2 change nothing and
        // build no page.
        for (int n : {0, -1, 3, 1000})
            store.RemoveEntry("date.dat", n);
        QCOMPARE(home.read("date.dat"), content);
        QCOMPARE(built.count(), 0);
    }

    void clearLeavesOneEmptyLineAndAnEmptyPage()
    {
        TempHome home;
        home.write("date_f.dat", lines({"a|/a|3", "b|/b|4"}));
        HistoryStore store(home.path());
        store.ClearList("date_f.dat");
        QCOMPARE(home.read("date_f.dat"), QByteArray("\r\n"));
        // The page then holds only the empty-list row.
        QCOMPARE(home.read("f.htm"), pageWithRows(EmptyRow));
    }

    void missingFileIsLeftMissing()
    {
        TempHome home;
        HistoryStore store(home.path());
        store.AddNetworkEntry(1, "t", "e", "u", 0, 1, 0);
        store.SaveNetworkPosition(1, 5);
        store.SaveLocalPosition("/a", 5);
        store.RemoveEntry("date.dat", 1);
        // None of these calls creates a missing file or its page.
        QVERIFY(!QFile::exists(home.file("date.dat")));
        QVERIFY(!QFile::exists(home.file("date_f.dat")));
        QVERIFY(!QFile::exists(home.file("c.htm")));
    }

    void largeFileWithoutFinalLineEnd()
    {
        TempHome home;
        QByteArray content;
        for (int n = 1; n <= 10000; ++n)
            content += networkLine(n) + "\r\n";
        // The last line has no CRLF. Saving its position rewrites it and adds one.
        content.chop(2);
        home.write("date.dat", content);
        HistoryStore store(home.path());
        store.SaveNetworkPosition(10000, 42);
        QVERIFY(home.read("date.dat").endsWith(networkLine(10000, 42) + "\r\n"));
        store.AddNetworkEntry(10000, "t", "e", "u", 0, 1, 0);
        // After the add, the 10000 lines are cut to the new one plus 100.
        QCOMPARE(HistoryLines(home.read("date.dat")).size(), 101);
    }

    void pageOfAnEmptyList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("one empty line") << QByteArray("\r\n");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("no entries") << lines({"", "junk", "more junk"});
        // A line with an empty title makes no row.
        QTest::newRow("only empty titles") << lines({"1||e|u|0|1|0"});
    }
    void pageOfAnEmptyList()
    {
        QFETCH(QByteArray, content);
        QCOMPARE(HistoryPageText(content, false), pageWithRows(EmptyRow));
    }

    void pageRowsNumberEveryLine()
    {
        const QByteArray content = lines({"12|%u5927%u8BDD|e|u|0|1|0", "", "13||e|u|0|1|0", "14|Abc|e|u|0|1|0"});
        const QByteArray title = "\xE5\xA4\xA7\xE8\xAF\x9D";
        // Rows are numbered by line position, blank and empty-title lines included, so "14|Abc" is
        // row 4. The %u title is unescaped to UTF-8 in both the tooltip and the shown text.
        QCOMPARE(HistoryPageText(content, false), pageWithRows(row(1, title, title) + row(4, "Abc", "Abc")));
    }

    void localPageShowsTheFileName()
    {
        const QByteArray content = lines({"movie 2.mp4|/v/movie 2.mp4|0"});
        // On local pages (true), the file name field is shown.
        QCOMPARE(HistoryPageText(content, true), pageWithRows(row(1, "movie 2.mp4", "movie 2.mp4")));
    }

    void portalTitlesCannotAddMarkup()
    {
        // The title is stored escaped, as the store writes it. The page unescapes it, then encodes
        // < > " & but leaves the apostrophe. The shown text "<img src=x onerror" is 18 characters,
        // cut before the encoding.
        const QString hostile = "<img src=x onerror=alert(1)>\"&'";
        const QByteArray content = "1|" + EscapeText(hostile).toUtf8() + "|e|u|0|1|0\r\n";
        const QByteArray page = HistoryPageText(content, false);
        QVERIFY(!page.contains("<img src=x"));
        QVERIFY(page.contains("title=\"&lt;img src=x onerror=alert(1)&gt;&quot;&amp;'\""));
        QVERIFY(page.contains(">\xC2\xB7&lt;img src=x onerror</a>"));
    }

    void fitDisplayWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("expected");
        // Chinese characters take two columns, and Latin letters and é take one. Text is cut at
        // the last character that fits.
        const QString nine = QString::fromUtf8("一二三四五六七八九");
        QTest::newRow("9 chinese fit") << nine << 18 << nine;
        QTest::newRow("10 chinese cut to 9") << nine + QString::fromUtf8("十") << 18 << nine;
        QTest::newRow("18 latin fit") << QString(18, 'a') << 18 << QString(18, 'a');
        QTest::newRow("20 latin cut to 18") << QString(20, 'a') << 18 << QString(18, 'a');
        // The 17 letters use 17 columns. 大 would reach 19, over 18, so it is dropped.
        QTest::newRow("mixed stops before overflow") << QString::fromUtf8("abcdefghijklmnopq大") << 18
                                                     << QString::fromUtf8("abcdefghijklmnopq");
        QTest::newRow("latin-1 counts one") << QString::fromUtf8("éééééééééééééééééééé") << 18
                                            << QString::fromUtf8("éééééééééééééééééé");
        // Twenty wide characters at 16 columns keep 16 / 2 = 8.
        QTest::newRow("20 chinese at 16") << QString(20, QChar(0x5927)) << 16 << QString(8, QChar(0x5927));
        QTest::newRow("short text kept whole") << QString::fromUtf8("一二三四五六七八") << 16
                                               << QString::fromUtf8("一二三四五六七八");
        QTest::newRow("empty") << "" << 18 << "";
    }
    void fitDisplayWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(QString, expected);
        QCOMPARE(FitDisplayWidth(text, columns), expected);
    }

private:
    static QList<QByteArray> HistoryLines(const QByteArray &content)
    {
        QList<QByteArray> out = content.split('\n');
        // This drops the empty piece after the final line end. Each line's CR is then chopped.
        out.removeLast();
        for (QByteArray &line : out)
            line.chop(line.endsWith('\r') ? 1 : 0);
        return out;
    }
};

QTEST_APPLESS_MAIN(TestHistory)
#include "test_history.moc"
