// Clearing the history lists, opening the download folder, the task-list menu's commands
// and deleting the files a network entry left in the download folders.
#include "shell/ReadableText.h"
#include "MainWindowFixture.h"
#include "core/settings/Settings.h"
#include "history/DownloadFiles.h"
#include "history/HistoryCommands.h"
#include "shell/PictureButton.h"
#include "shell/PopupMenus.h"
#include "shell/TitleBar.h"
#include "core/text/EscapeText.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Tests the history commands in two groups. The first calls the free helpers directly: name
// prefixes, reading the engine's download folder, and listing, matching and deleting folder files.
// The second builds a HistoryCommands on the main-window fixture's doubles, where `Commands` lays
// out a download folder, two fixed media folders and an outside folder. It records balloons, the
// pages Web3 is asked for and the Web5 refreshes. Each test prepares date.dat, the menu link and
// the playing kind, scripts the Yes/No answers, calls one command slot and then compares the
// questions shown, the files left, the folders opened and those records.
const QString Title = QStringLiteral("提示：");
// The balloon text expected when a file in the download folder could not be deleted; no other
// folder raises it.
const QString DeleteFailed = QStringLiteral("部分文件可能正在使用中，未删除成功！请手动删除！");

// Creates the parent folders first, so names such as "sub/c.mp4" work. Truncate replaces any
// earlier content. A failed open records a test failure but only returns from this helper, so the
// calling test keeps running.
void writeFile(const QString &path, const QByteArray &content = "media")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(content);
}

// "<missing>" is returned for an absent file, so a comparison against the expected content fails
// visibly instead of matching an empty read.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Takes its list by value and returns it sorted. The tests use it because they never rely on the
// order in which the code under test lists or shows names.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// A line of date.dat for an episode with this media address (stored escaped, as received).
QByteArray networkLine(int id, const QString &address)
{
    // Fields are id|title|episode|address|1|2|30, with the text fields escaped. For example,
    // networkLine(2, QvodAddress) gives "2|<escaped 剧名>|<escaped 第2集>|<escaped address>|1|2|30".
    return QStringLiteral("%1|%2|%3|%4|1|2|30")
        .arg(QString::number(id), EscapeText(QStringLiteral("剧名")), EscapeText(QStringLiteral("第2集")),
             EscapeText(address))
        .toUtf8();
}

// The engine's settings file naming `downloadFolder`, as the engine writes it.
QByteArray engineSettings(const QString &downloadFolder)
{
    // The folder goes into the Defaultsavepath attribute unchanged, so a caller that wants a quote
    // in the path must pass it already written as "&quot;".
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QvodPlayer>\r\n<General Defaultsavepath=\""
        + downloadFolder.toUtf8() + "\"/>\r\n</QvodPlayer>\r\n";
}

// A folder question as recorded ("title|text"): the part before the blank line, and the
// names listed after it.
struct FolderQuestion {
    // The "title|text" part up to the first blank line. It is compared whole against
    // folderQuestionHead, which includes the folder exactly as spelled.
    QString head;
    QStringList names;          // sorted
    // True when the list ends with CRLF, that is, when every name, the last one included, is
    // followed by a line break.
    bool eachNameEndsLine = false;
};

// Splits a recorded question at its first "\r\n\r\n". For "提示：|确定要删除 [/d/]
// 下面的这些文件吗？\r\n\r\nb.rmvb\r\na.rmvb\r\n" it gives that head, the names {a.rmvb, b.rmvb} and
// eachNameEndsLine true.
FolderQuestion readQuestion(const QString &shown)
{
    FolderQuestion question;
    const int blank = shown.indexOf(QStringLiteral("\r\n\r\n"));
    question.head = shown.left(blank);
    // With no blank line, indexOf gives -1: left(-1) then keeps the whole text as the head, and
    // the name list stays empty.
    const QString list = blank < 0 ? QString() : shown.mid(blank + 4);
    question.eachNameEndsLine = list.endsWith(QStringLiteral("\r\n"));
    // SkipEmptyParts drops the empty piece after the trailing CRLF, so it never counts as a name.
    question.names = sorted(list.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    return question;
}

// The expected head of a delete question. The folder is inserted verbatim, so a test must pass the
// same spelling the command shows.
QString folderQuestionHead(const QString &folder)
{
    return Title + u'|' + QStringLiteral("确定要删除 [") + folder + QStringLiteral("] 下面的这些文件吗？");
}

// Message boxes answered in order; `duringQuestion` runs while a box is open, as the user
// or another program may change a folder meanwhile.
class DialogsWithPause : public FakeDialogs
{
public:
    // The hook runs before the scripted answer is taken. A test can therefore change a folder
    // after the names were listed and before the command deletes them.
    bool askYesNo(const QString &title, const QString &text) override
    {
        if (duringQuestion)
            duringQuestion(text);
        return FakeDialogs::askYesNo(title, text);
    }
    std::function<void(const QString &)> duringQuestion;
};

// The main window on the doubles with its history commands; the download folder, the two
// fixed media folders and a folder outside them all live in one temporary folder.
struct Commands {
    // All four folders end in '/' so tests can append file names directly. The engine folder sits
    // under the app home's "/player/", the same place DownloadPlaces::standard() gives as the
    // default engine folder. The folders and the engine settings exist before HistoryCommands is
    // built with these places.
    Commands()
    {
        engineFolder = home().path() + QStringLiteral("/player/");
        downloads = root.filePath(QStringLiteral("downloads")) + u'/';
        firstMedia = root.filePath(QStringLiteral("Media")) + u'/';
        secondMedia = root.filePath(QStringLiteral("Videos/Media")) + u'/';
        outside = root.filePath(QStringLiteral("outside")) + u'/';
        // Creates every folder up front, so an empty folder and a missing one are never confused
        // in a test.
        for (const QString &folder : {downloads, firstMedia, secondMedia, outside})
            QDir().mkpath(folder);
        // By default the engine names the download folder, so it is the first folder searched and
        // questioned.
        setEngineSettings(engineSettings(downloads));
        // The command object gets the fixture's widgets, state, history and title bar, the
        // scripted dialogs, the fake desktop and terminal, and a balloon callback that collects
        // text into `balloons`. It also gets the tools menu c_fie and the three places.
        commands = std::make_unique<HistoryCommands>(
            f.w(), f.state(), *f.history, f.window->titleBar(), dialogs, f.fake.desktop, f.fake.terminal,
            [this](const QString &text) { balloons << text; }, f.window->menus().c_fie,
            DownloadPlaces{engineFolder, firstMedia, secondMedia});
        // What Web3 is asked to open, whatever routing it has.
        f.window->web(3)->setBeforeNavigate([this](const QString &url) {
            // Records each address Web3 is asked to open, so tests compare what the commands
            // requested, independent of how the view would route it.
            web3Asked << url;
            return true;
        });
    }

    const TempHome &home() const { return f.home; }
    void setEngineSettings(const QByteArray &xml) { writeFile(engineFolder + QStringLiteral("QvodPlayer.xml"), xml); }
    void removeEngineSettings() { QFile::remove(engineFolder + QStringLiteral("QvodPlayer.xml")); }
    FakeWebView *view(int number) { return f.view(number); }
    // Counts the "refresh" calls the fake view 5 has recorded so far. Tests compare the counts
    // before and after a command.
    int web5Refreshes() { return int(view(5)->calls.count(QStringLiteral("refresh"))); }
    // Title-bar button 12 brings the local list into view and button 11 the network list; several
    // commands branch on which one is showing.
    void showLocalList(bool local) { f.window->titleBar().npc_Click(local ? 12 : 11); }
    // date.dat with an other entry on line 1 and the entry of `address` on line 2.
    void networkHistoryWith(const QString &address)
    {
        f.home.write(QStringLiteral("date.dat"), networkLine(1, QStringLiteral("qvod://9|FF|zzzzzzzz.rmvb|")) + "\r\n"
                                                     + networkLine(2, address) + "\r\n");
    }

    // Members are destroyed in reverse order, so `commands` (declared last) goes first, before the
    // fixture and dialogs it refers to.
    MainWindowFixture f;
    QTemporaryDir root;
    QString engineFolder, downloads, firstMedia, secondMedia, outside;
    DialogsWithPause dialogs;
    QStringList balloons;
    QStringList web3Asked;
    std::unique_ptr<HistoryCommands> commands;
};

// The name field is "abcdefgh.rmvb": the base name is "abcdefgh" (8 characters), so the prefix is
// its first 4, "abcd". That is why the "abcd…" files are the matches throughout.
const QString QvodAddress = QStringLiteral("qvod://123456|0A1B2C|abcdefgh.rmvb|");

} // namespace

class TestHistoryCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userHome;

private slots:
    // Points HOME and the XDG folders into a temporary folder, so the standard places and anything
    // under the user's folders resolve there. The folders are owner-only, as Qt expects of
    // XDG_RUNTIME_DIR.
    void initTestCase()
    {
        QVERIFY(m_userHome.isValid());
        qputenv("HOME", m_userHome.path().toUtf8());
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = m_userHome.filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(name, folder.toUtf8());
        }
    }

    // ---- helpers without widgets ----

    void downloadPrefix_data()
    {
        // The rows show the rule: take half the character count, rounded half to even (2.5→2,
        // 3.5→4, 4.5→4, 5.5→6). If that half is below 3, the whole name is kept. Characters are
        // counted as QChars, so the 6-character Chinese name gives 3.
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("2 characters: whole") << "ab" << "ab";
        QTest::newRow("5 characters: 2.5 rounds to 2, whole") << "abcde" << "abcde";
        QTest::newRow("6 characters: 3") << "abcdef" << "abc";
        QTest::newRow("7 characters: 3.5 rounds to 4") << "abcdefg" << "abcd";
        QTest::newRow("8 characters: 4") << "abcdefgh" << "abcd";
        QTest::newRow("9 characters: 4.5 rounds to 4") << "abcdefghi" << "abcd";
        QTest::newRow("11 characters: 5.5 rounds to 6") << "abcdefghijk" << "abcdef";
        QTest::newRow("Chinese, 6 characters") << "海贼王第一集" << "海贼王";
        QTest::newRow("empty") << "" << "";
    }
    void downloadPrefix()
    {
        QFETCH(QString, baseName);
        QFETCH(QString, prefix);
        QCOMPARE(DownloadPrefix(baseName), prefix);
    }

    void findDownloadFolder_data()
    {
        // The first line containing Defaultsavepath= decides. The value must start right after
        // `="` and end at the next quote on that line, and "&quot;" is turned back into a quote.
        // Any other shape gives "", even when a later line would be valid.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("folder");
        QTest::newRow("as the engine writes it") << engineSettings("/srv/down loads/") << "/srv/down loads/";
        QTest::newRow("attribute on a later line")
            << QByteArray("<a>\r\n<b x=\"1\">\r\n<c Defaultsavepath=\"/d/\" other=\"2\"/>\r\n") << "/d/";
        QTest::newRow("Chinese folder") << engineSettings("/home/u/下载/") << "/home/u/下载/";
        QTest::newRow("quote written as &quot;") << engineSettings("/a&quot;b/") << "/a\"b/";
        QTest::newRow("no closing quote") << QByteArray("<General Defaultsavepath=\"/srv/dl/\r\n") << "";
        QTest::newRow("no quote after the attribute") << QByteArray("<General Defaultsavepath= \"/srv/dl/\"/>\r\n") << "";
        QTest::newRow("first line with the attribute decides")
            << QByteArray("<General Defaultsavepath=/x/>\r\n<General Defaultsavepath=\"/y/\"/>\r\n") << "";
        QTest::newRow("no attribute") << QByteArray("<QvodPlayer>\r\n<General Other=\"/x/\"/>\r\n</QvodPlayer>\r\n")
                                      << "";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void findDownloadFolder()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        writeFile(dir.filePath("QvodPlayer.xml"), xml);
        QCOMPARE(FindDownloadFolder(dir.filePath("QvodPlayer.xml")), folder);
    }

    // A missing file and a path that is a folder both give "".
    void findDownloadFolderOfMissingFile()
    {
        QTemporaryDir dir;
        QCOMPARE(FindDownloadFolder(dir.filePath("QvodPlayer.xml")), QString());
        QCOMPARE(FindDownloadFolder(dir.path()), QString());
    }

    // Only ordinary, visible files directly in the folder are listed. Every symlink is left out
    // (the one pointing inside too, and the dangling one), as are subfolders, a folder whose name
    // looks like a file, and hidden files. A trailing '/' is optional. A missing folder, a file
    // path, an empty path or a bare name all give an empty list.
    void listFolderFilesKeepsOrdinaryVisibleFiles()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("f");
        for (const char *name : {"a.mp4", "b", "中文.rmvb", ".hidden.mp4", "sub/c.mp4"})
            writeFile(folder + u'/' + QString::fromUtf8(name));
        QDir().mkpath(folder + "/empty.mp4.d");
        writeFile(dir.filePath("secret.mp4"));
        QVERIFY(QFile::link(folder + "/a.mp4", folder + "/inside-link.mp4"));
        QVERIFY(QFile::link(dir.filePath("secret.mp4"), folder + "/outside-link.mp4"));
        QVERIFY(QFile::link(dir.filePath("gone.mp4"), folder + "/dangling.mp4"));
        QVERIFY(QFile::link(dir.filePath("f/sub"), folder + "/sub-link"));

        QCOMPARE(sorted(ListFolderFiles(folder, "*")), QStringList({"a.mp4", "b", "中文.rmvb"}));
        QCOMPARE(sorted(ListFolderFiles(folder + u'/', "*")), QStringList({"a.mp4", "b", "中文.rmvb"}));
        QCOMPARE(sorted(ListFolderFiles(folder, "*.mp4")), QStringList({"a.mp4"}));
        QCOMPARE(ListFolderFiles(dir.filePath("missing"), "*"), QStringList());
        QCOMPARE(ListFolderFiles(folder + "/a.mp4", "*"), QStringList());
        QCOMPARE(ListFolderFiles(QString(), "*"), QStringList());
        QCOMPARE(ListFolderFiles("f", "*"), QStringList());
    }

    // Matching is a case-sensitive prefix from the start of the name. A name equal to the prefix
    // ("abcd") matches, while "xabcd", "Abcd02", the shorter "abc" and the hidden ".abcd" do not.
    void matchingFilesCompareExactly()
    {
        QTemporaryDir dir;
        for (const char *name : {"abcd01.rmvb", "abcd", "Abcd02.rmvb", "xabcd.rmvb", "abc.rmvb", ".abcd.rmvb"})
            writeFile(dir.filePath(QString::fromLatin1(name)));
        QCOMPARE(sorted(MatchingFiles(dir.path(), "abcd")), QStringList({"abcd", "abcd01.rmvb"}));
    }

    // The result is true when every named file is gone, including names that were already absent.
    // It is false when a name is a link or a subfolder; those stay, while the other names in the
    // same call (b.mp4) are still deleted.
    void deleteFolderFilesStaysInsideTheFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("f/");
        writeFile(folder + "a.mp4");
        writeFile(folder + "b.mp4");
        writeFile(folder + "sub/c.mp4");
        writeFile(dir.filePath("secret.mp4"), "keep");
        QVERIFY(QFile::link(dir.filePath("secret.mp4"), folder + "link.mp4"));

        QVERIFY(DeleteFolderFiles(folder, {"a.mp4", "missing.mp4"}));
        QVERIFY(!QFile::exists(folder + "a.mp4"));

        QVERIFY(!DeleteFolderFiles(folder, {"link.mp4", "sub", "b.mp4"}));
        QVERIFY(QFileInfo(folder + "link.mp4").isSymLink());
        QCOMPARE(readFile(dir.filePath("secret.mp4")), QByteArray("keep"));
        QVERIFY(QFile::exists(folder + "sub/c.mp4"));
        QVERIFY(!QFile::exists(folder + "b.mp4"));

        // Names that climb out of the folder, reach into a subfolder, or are "." or ".." are
        // skipped without counting as failures, so the call still returns true and nothing outside
        // is touched.
        QVERIFY(DeleteFolderFiles(folder, {"../secret.mp4", "sub/c.mp4", "..", "."}));
        QCOMPARE(readFile(dir.filePath("secret.mp4")), QByteArray("keep"));
        QVERIFY(QFile::exists(folder + "sub/c.mp4"));
    }

    void fileNames_data()
    {
        // FileNameOfPath takes the text after the last '/' and gives "" when there is no '/'.
        // NameWithoutExtension cuts at the last dot anywhere in the path, even in a folder name
        // ("/srv/d.l/show" → "/srv/d"), and gives "" when there is no dot.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("withoutExtension");
        QTest::newRow("path") << "/srv/dl/show.01.mp4" << "show.01.mp4" << "/srv/dl/show.01";
        QTest::newRow("no separator") << "show.mp4" << "" << "show";
        QTest::newRow("folder") << "/srv/dl/" << "" << "";
        QTest::newRow("dot in a folder name") << "/srv/d.l/show" << "show" << "/srv/d";
        QTest::newRow("no dot") << "/srv/dl/show" << "show" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void fileNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        QFETCH(QString, withoutExtension);
        QCOMPARE(FileNameOfPath(path), fileName);
        QCOMPARE(NameWithoutExtension(path), withoutExtension);
    }

    void downloadBaseName_data()
    {
        // For qvod the third '|' field is unescaped and its extension removed; a name without an
        // extension, or fewer than three fields, gives "". For http(s) the last path segment is
        // percent-decoded with the query dropped and cut at its last dot, so "a%20b.c.mkv?x=1" →
        // "a b.c". Other schemes and local paths give "".
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("baseName");
        QTest::newRow("Qvod address") << QvodAddress << "abcdefgh";
        QTest::newRow("Qvod address with an escaped name")
            << "qvod://1|H|" + EscapeText("海贼王第01集.rmvb") + "|" << "海贼王第01集";
        QTest::newRow("Qvod name without extension") << "qvod://1|H|abcdefgh|" << "";
        QTest::newRow("Qvod address of two pieces") << "qvod://1|H" << "";
        QTest::newRow("http media") << "http://127.0.0.1:8431/media/show-01.mp4" << "show-01";
        QTest::newRow("https media, encoded name") << "https://h/v/a%20b.c.mkv?x=1" << "a b.c";
        QTest::newRow("http folder") << "http://h/media/" << "";
        QTest::newRow("other scheme") << "rtsp://h/abcdefgh.mp4" << "";
        QTest::newRow("local path") << "/home/u/abcdefgh.mp4" << "";
        QTest::newRow("empty") << "" << "";
    }
    void downloadBaseName()
    {
        QFETCH(QString, address);
        QFETCH(QString, baseName);
        QCOMPARE(DownloadBaseName(address), baseName);
    }

    // The engine folder follows the app home; the two fixed folders follow the HOME set in
    // initTestCase.
    void standardPlacesAreTheUsersOwn()
    {
        TempHome app;
        const DownloadPlaces places = DownloadPlaces::standard();
        QCOMPARE(places.defaultEngineFolder, app.path() + "/player/");
        QCOMPARE(places.firstMediaFolder, m_userHome.path() + "/Media/");
        QCOMPARE(places.secondMediaFolder, m_userHome.path() + "/Videos/Media/");
    }

    // ---- the clear-list button and the list tools ----

    void clearListButton_data()
    {
        QTest::addColumn<bool>("localInView");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("localFileThere");
        QTest::newRow("local list, Yes") << true << true << true;
        QTest::newRow("local list, No") << true << false << true;
        QTest::newRow("local list, Yes, no file") << true << true << false;
        QTest::newRow("network list") << false << true << true;
    }
    // qk is made red first, so the test can check that the click sets its text back to the
    // readable grey over its own background. With the network list showing, no question appears,
    // the tools menu opens and no file changes. With the local list showing, one question is
    // asked: Yes leaves date_f.dat as a lone CRLF, rebuilds f.htm with the empty-history text and
    // loads it in Web4 once. No, or an absent file, writes nothing and loads nothing, and an
    // absent file stays absent.
    void clearListButton()
    {
        QFETCH(bool, localInView);
        QFETCH(bool, answer);
        QFETCH(bool, localFileThere);
        Commands c;
        const QByteArray local = "a.mp4|/m/a.mp4|12\r\n";
        const QByteArray network = networkLine(1, QvodAddress) + "\r\n";
        c.f.home.write("date_f.dat", local);
        c.f.home.write("date.dat", network);
        if (!localFileThere)
            QVERIFY(QFile::remove(c.home().file("date_f.dat")));
        c.showLocalList(localInView);
        QPalette red = c.f.w().qk->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        c.f.w().qk->setPalette(red);
        c.dialogs.answers = {answer};
        // The baseline lets only the loads caused by the click be counted.
        const qsizetype web4Loads = c.view(4)->loads.size();

        c.commands->qk_Click();

        QCOMPARE(c.f.w().qk->palette().color(QPalette::WindowText), ReadableColour(QColor(90, 90, 90), BackgroundBehind(c.f.w().qk)));
        QMenu *tools = c.f.window->menus().c_fie;
        QCOMPARE(c.home().read("date.dat"), network);
        if (!localInView) {
            QVERIFY(c.dialogs.shown.isEmpty());
            QVERIFY(tools->isVisible());
            tools->hide();
            QCOMPARE(c.home().read("date_f.dat"), local);
            return;
        }
        QVERIFY(!tools->isVisible());
        QCOMPARE(c.dialogs.shown, QStringList({Title + "|确定要删除全部[本地播放]列表吗？"}));
        if (!localFileThere) {
            QVERIFY(!QFile::exists(c.home().file("date_f.dat")));
            QCOMPARE(c.view(4)->loads.size(), web4Loads);
        } else if (answer) {
            QCOMPARE(c.home().read("date_f.dat"), QByteArray("\r\n"));
            QVERIFY(c.home().read("f.htm").contains("暂无观看记录"));
            QCOMPARE(c.view(4)->loads.mid(web4Loads), QStringList({c.home().file("f.htm")}));
        } else {
            QCOMPARE(c.home().read("date_f.dat"), local);
            QCOMPARE(c.view(4)->loads.size(), web4Loads);
        }
    }

    void clearNetworkList_data()
    {
        QTest::addColumn<bool>("localInView");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("sourceKind");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<bool>("web5Refreshed");
        // Per these rows, Web5 is refreshed after a Yes unless SourceKind is 1; with the local
        // list showing, the command does nothing at all.
        QTest::newRow("Yes, nothing played yet") << false << true << 0 << true << true;
        QTest::newRow("Yes, network title playing") << false << true << 1 << true << false;
        QTest::newRow("Yes, local file playing") << false << true << 2 << true << true;
        QTest::newRow("No") << false << false << 0 << false << false;
        QTest::newRow("local list in view") << true << true << 0 << false << false;
    }
    void clearNetworkList()
    {
        QFETCH(bool, localInView);
        QFETCH(bool, answer);
        QFETCH(int, sourceKind);
        QFETCH(bool, cleared);
        QFETCH(bool, web5Refreshed);
        Commands c;
        const QByteArray network = networkLine(1, QvodAddress) + "\r\n";
        c.f.home.write("date.dat", network);
        c.showLocalList(localInView);
        c.f.state().SourceKind = sourceKind;
        c.dialogs.answers = {answer};
        const int refreshes = c.web5Refreshes();

        // A Yes leaves date.dat as a lone CRLF and asks Web3 for c.htm from the app home.
        c.commands->qk_xl();

        QCOMPARE(c.dialogs.shown, localInView ? QStringList() : QStringList({Title + "|确定要删除全部[网络任务]列表吗？"}));
        QCOMPARE(c.home().read("date.dat"), cleared ? QByteArray("\r\n") : network);
        QCOMPARE(c.web3Asked, cleared ? QStringList({c.home().file("c.htm")}) : QStringList());
        QCOMPARE(c.web5Refreshes() - refreshes, web5Refreshed ? 1 : 0);
    }

    void clearNetworkListWithoutFile()
    {
        Commands c;
        // Even without date.dat the question is still shown, but a Yes neither creates the file
        // nor refreshes Web5.
        QVERIFY(QFile::remove(c.home().file("date.dat")));
        c.dialogs.answers = {true};
        const int refreshes = c.web5Refreshes();
        c.commands->qk_xl();
        QCOMPARE(c.dialogs.shown.size(), 1);
        QVERIFY(!QFile::exists(c.home().file("date.dat")));
        QCOMPARE(c.web5Refreshes(), refreshes);
    }

    void openDownloadFolder_data()
    {
        // The engine column picks the settings file's state; the opened column names the folder
        // expected to be opened, or none.
        QTest::addColumn<QString>("engine");          // "download", "none" (no settings file), "unnamed"
        QTest::addColumn<QStringList>("downloadFiles");
        QTest::addColumn<QStringList>("firstMediaFiles");
        QTest::addColumn<QString>("opened");          // "download", "first" or ""
        const QStringList some{"a.mp4"};
        QTest::newRow("download folder with a file") << "download" << some << QStringList() << "download";
        QTest::newRow("empty download folder") << "download" << QStringList() << some << "";
        QTest::newRow("download folder with hidden and inner files only")
            << "download" << QStringList({".part", "sub/a.mp4"}) << QStringList() << "";
        QTest::newRow("no engine settings, first media folder with a file") << "none" << some << some << "first";
        QTest::newRow("no engine settings, empty first media folder") << "none" << some << QStringList() << "";
        QTest::newRow("settings naming no folder") << "unnamed" << some << some << "";
    }
    // The engine's download folder is opened only when it holds at least one ordinary visible file
    // directly inside. If it holds none, nothing opens: there is no fallback to ~/Media even when
    // that folder has files. ~/Media is tried only when there is no settings file, and settings
    // that name no folder open nothing. No question is ever shown.
    void openDownloadFolder()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, downloadFiles);
        QFETCH(QStringList, firstMediaFiles);
        QFETCH(QString, opened);
        Commands c;
        if (engine == "none")
            c.removeEngineSettings();
        else if (engine == "unnamed")
            c.setEngineSettings("<QvodPlayer>\r\n</QvodPlayer>\r\n");
        for (const QString &name : downloadFiles)
            writeFile(c.downloads + name);
        for (const QString &name : firstMediaFiles)
            writeFile(c.firstMedia + name);

        c.commands->qk_xw();

        const QString expected = opened == "download" ? c.downloads : opened == "first" ? c.firstMedia : QString();
        QCOMPARE(c.f.fake.desktop.folders, expected.isEmpty() ? QStringList() : QStringList({expected}));
        QVERIFY(c.dialogs.shown.isEmpty());
    }

    void openDownloadFolderUnpinsTheWindowFirst()
    {
        Commands c;
        writeFile(c.downloads + "a.mp4");
        // Button 4 pins the window on top; its tooltip then reads "取消置顶". The command must clear
        // the stay-on-top flag as well as open the folder.
        c.f.window->titleBar().npc_Click(4);
        QCOMPARE(c.f.w().npc[4]->toolTip(), QString("取消置顶"));
        QVERIFY(c.f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

        c.commands->qk_xw();

        QCOMPARE(c.f.w().npc[4]->toolTip(), QString("置顶"));
        QVERIFY(!c.f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(c.f.fake.desktop.folders, QStringList({c.downloads}));
    }

    void terminalFolderInTheSettingsDoesNotMoveTheDownloadFolder()
    {
        // S_q/qvodw names the terminal program's folder; the engine's own settings file still decides.
        Commands c;
        // This terminal folder's settings point at `outside`, which also holds a file. The
        // expected result is still the download folder named by the engine's own settings.
        const QString terminalFolder = c.root.filePath("terminal") + u'/';
        writeFile(terminalFolder + "QvodPlayer.xml", engineSettings(c.outside));
        writeFile(c.outside + "a.mp4");
        writeFile(c.downloads + "a.mp4");
        WriteSetting("S_q", "qvodw", terminalFolder, c.home().file("config.ini"));

        c.commands->qk_xw();

        QCOMPARE(c.f.fake.desktop.folders, QStringList({c.downloads}));
    }

    // ---- the task-list menu ----

    void playOrDeleteMenuEntry_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("play");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("play, trailing slash") << "open://3/" << true << QStringList({"open://3/"});
        QTest::newRow("delete, trailing slash") << "open://3/" << false << QStringList({"delk://3/"});
        QTest::newRow("delete") << "open://12" << false << QStringList({"delk://12"});
        QTest::newRow("play, scheme twice") << "open://open://4" << true << QStringList({"open://4"});
        QTest::newRow("no link") << "" << true << QStringList();
        QTest::newRow("no double slash") << "open:/3" << false << QStringList();
    }
    void playOrDeleteMenuEntry()
    {
        QFETCH(QString, link);
        QFETCH(bool, play);
        QFETCH(QStringList, asked);
        Commands c;
        c.f.state().MenuLink = link;
        play ? c.commands->CCC_Click() : c.commands->ddd_Click();
        QCOMPARE(c.web3Asked, asked);
    }

    // ---- deleting downloaded files ----

    void deleteDownloadedFilesOfEntry_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("matching");
        QTest::addColumn<QStringList>("others");
        const QStringList qvodOthers{"abce01.rmvb", "xabcd.rmvb", "Abcd03.rmvb", "zzzzzzzz.rmvb"};
        QTest::newRow("Qvod address: first half of the name") << QvodAddress
            << QStringList({"abcdefgh.rmvb", "abcd02.rmvb", "abcd"}) << qvodOthers;
        QTest::newRow("Qvod address with an escaped Chinese name")
            << "qvod://7|H|" + EscapeText("海贼王第01集.rmvb") + "|"
            << QStringList({"海贼王第01集.rmvb", "海贼王第02集.rmvb"}) << QStringList({"海贼王.rmvb", "abcd.rmvb"});
        QTest::newRow("portal http media") << "http://127.0.0.1:8431/media/show-01.mp4"
            << QStringList({"show-01.mp4", "show-02.mp4"}) << QStringList({"shoe.mp4", "Show-03.mp4"});
    }
    void deleteDownloadedFilesOfEntry()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, matching);
        QFETCH(QStringList, others);
        Commands c;
        c.networkHistoryWith(address);
        for (const QString &name : matching + others)
            writeFile(c.downloads + name);
        // The first four characters of the first match equal the computed prefix in every row
        // ("abcd", "海贼王第", "show"). The decoys below therefore share the prefix and are left alone
        // only because they are hidden, inside a subfolder or a link.
        const QString prefix = matching.first().left(4);
        writeFile(c.downloads + "." + prefix + "hidden");
        writeFile(c.downloads + prefix + "-folder/inner.mp4");
        writeFile(c.outside + "target.mp4", "keep");
        QVERIFY(QFile::link(c.outside + "target.mp4", c.downloads + prefix + "-link.mp4"));
        c.dialogs.answers = {true};
        c.f.state().MenuLink = "open://2/";

        c.commands->eee_Click();

        QCOMPARE(c.dialogs.shown.size(), 1);
        const FolderQuestion question = readQuestion(c.dialogs.shown.first());
        QCOMPARE(question.head, folderQuestionHead(c.downloads));
        QCOMPARE(question.names, sorted(matching));
        QVERIFY(question.eachNameEndsLine);
        for (const QString &name : matching)
            QVERIFY2(!QFile::exists(c.downloads + name), qPrintable(name));
        for (const QString &name : others)
            QVERIFY2(QFile::exists(c.downloads + name), qPrintable(name));
        QVERIFY(QFile::exists(c.downloads + "." + prefix + "hidden"));
        QVERIFY(QFile::exists(c.downloads + prefix + "-folder/inner.mp4"));
        QVERIFY(QFileInfo(c.downloads + prefix + "-link.mp4").isSymLink());
        QCOMPARE(readFile(c.outside + "target.mp4"), QByteArray("keep"));
        QVERIFY(c.balloons.isEmpty());
        QVERIFY(c.f.fake.desktop.folders.isEmpty());
        QCOMPARE(c.web3Asked, QStringList({"delk://2"}));
    }

    void deletingDropsTheTerminalsFilesFirst_data()
    {
        QTest::addColumn<bool>("terminalRunning");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Yes") << true << true;
        QTest::newRow("No") << true << false;
        QTest::newRow("Yes, terminal not running") << false << true;
    }
    void deletingDropsTheTerminalsFilesFirst()
    {
        // The terminal would write a deleted file again: it drops the media before the file goes.
        QFETCH(bool, terminalRunning);
        QFETCH(bool, answer);
        Commands c;
        c.networkHistoryWith(QvodAddress);
        // Four held media, each with its own address. Only the first two lie in the download
        // folder with names matching "abcd"; the third has another name, and the fourth has a
        // matching name but lies outside the searched folders.
        const QString episode1 = "qvod://5|" + QString(40, 'a') + "|abcd01.rmvb|";
        const QString episode2 = "qvod://5|" + QString(40, 'b') + "|abcd02.rmvb|";
        const QString otherTitle = "qvod://5|" + QString(40, 'c') + "|zzzz01.rmvb|";
        const QString sameNameElsewhere = "qvod://5|" + QString(40, 'd') + "|abcd03.rmvb|";
        for (const char *name : {"abcd01.rmvb", "abcd02.rmvb", "zzzz01.rmvb"})
            writeFile(c.downloads + name);
        writeFile(c.outside + "abcd03.rmvb");
        FakeTerminalLink &terminal = c.f.fake.terminal;
        terminal.running = terminalRunning;
        terminal.held = {{episode1, c.downloads + "abcd01.rmvb", 1000}, {episode2, c.downloads + "abcd02.rmvb", 400},
                         {otherTitle, c.downloads + "zzzz01.rmvb", 1000},
                         {sameNameElsewhere, c.outside + "abcd03.rmvb", 1000}};
        c.dialogs.answers = {answer};
        c.f.state().MenuLink = "open://2/";
        QStringList presentWhenDropped;
        // Runs when the terminal is asked to drop a media. Field 2 of the address is the file
        // name, and recording that the file still exists shows the request comes before the file
        // is deleted.
        terminal.removing = [&](const QString &address) {
            const QString name = address.section(u'|', 2, 2);
            if (QFile::exists(c.downloads + name))
                presentWhenDropped << name;
        };
        const int before = int(terminal.requests.size());

        c.commands->eee_Click();

        // Keeps only the requests made by the click, sorted because their order is not checked.
        QStringList removals = terminal.requests.mid(before);
        removals.sort();
        // The terminal is asked to drop media only when it is running and the answer is Yes. A No
        // keeps both the files and the terminal's media.
        const bool dropped = terminalRunning && answer;
        QCOMPARE(removals, dropped ? QStringList({"remove:" + episode1 + ":delete", "remove:" + episode2 + ":delete"})
                                   : QStringList());
        presentWhenDropped.sort();
        QCOMPARE(presentWhenDropped, dropped ? QStringList({"abcd01.rmvb", "abcd02.rmvb"}) : QStringList());
        QCOMPARE(QFile::exists(c.downloads + "abcd01.rmvb"), !answer);
        QCOMPARE(QFile::exists(c.downloads + "abcd02.rmvb"), !answer);
        QVERIFY(QFile::exists(c.downloads + "zzzz01.rmvb"));
        QVERIFY(QFile::exists(c.outside + "abcd03.rmvb"));
        QCOMPARE(c.web3Asked, QStringList({"delk://2"}));
    }

    void answersPerFolder_data()
    {
        // One answer per folder, in the order the questions come: download folder, ~/Media,
        // ~/Videos/Media.
        QTest::addColumn<QList<bool>>("answers");     // download folder, ~/Media, ~/Videos/Media
        QTest::addColumn<int>("sourceKind");
        QTest::newRow("all Yes") << QList<bool>{true, true, true} << 1;
        QTest::newRow("all No") << QList<bool>{false, false, false} << 1;
        QTest::newRow("No, Yes, No") << QList<bool>{false, true, false} << 0;
        QTest::newRow("Yes, No, Yes") << QList<bool>{true, false, true} << 2;
    }
    void answersPerFolder()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(int, sourceKind);
        Commands c;
        c.networkHistoryWith(QvodAddress);
        const QStringList folders{c.downloads, c.firstMedia, c.secondMedia};
        for (int i = 0; i < 3; ++i) {
            // Each folder gets one match ("abcd00", "abcd01" or "abcd02" against prefix "abcd")
            // and one non-match. Every folder therefore gets its own question listing only its own
            // file, and each answer affects only that folder.
            writeFile(folders[i] + QStringLiteral("abcd0%1.rmvb").arg(i));
            writeFile(folders[i] + "other.rmvb");
        }
        c.f.state().SourceKind = sourceKind;
        c.dialogs.answers = answers;
        c.f.state().MenuLink = "open://2/";
        const int refreshes = c.web5Refreshes();

        c.commands->eee_Click();

        QCOMPARE(c.dialogs.shown.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const FolderQuestion question = readQuestion(c.dialogs.shown[i]);
            QCOMPARE(question.head, folderQuestionHead(folders[i]));
            QCOMPARE(question.names, QStringList({QStringLiteral("abcd0%1.rmvb").arg(i)}));
            QCOMPARE(QFile::exists(folders[i] + QStringLiteral("abcd0%1.rmvb").arg(i)), !answers[i]);
            QVERIFY(QFile::exists(folders[i] + "other.rmvb"));
        }
        // Only a No for the download folder opens it; a No for a fixed folder opens nothing.
        QCOMPARE(c.f.fake.desktop.folders, answers[0] ? QStringList() : QStringList({c.downloads}));
        QCOMPARE(c.web3Asked, QStringList({"delk://2"}));
        // As with clearing the network list, Web5 is refreshed unless SourceKind is 1.
        QCOMPARE(c.web5Refreshes() - refreshes, sourceKind != 1 ? 1 : 0);
        QVERIFY(c.balloons.isEmpty());
    }

    // With no engine settings the download folder is not searched at all, so only two questions
    // appear. The No on ~/Media keeps its file and opens nothing, and the Yes on ~/Videos/Media
    // deletes its file.
    void withoutEngineSettingsOnlyTheFixedFoldersAreSearched()
    {
        Commands c;
        c.removeEngineSettings();
        c.networkHistoryWith(QvodAddress);
        writeFile(c.downloads + "abcd01.rmvb");
        writeFile(c.firstMedia + "abcd02.rmvb");
        writeFile(c.secondMedia + "abcd03.rmvb");
        c.dialogs.answers = {false, true};
        c.f.state().MenuLink = "open://2";

        c.commands->eee_Click();

        QCOMPARE(c.dialogs.shown.size(), 2);
        QCOMPARE(readQuestion(c.dialogs.shown[0]).head, folderQuestionHead(c.firstMedia));
        QCOMPARE(readQuestion(c.dialogs.shown[1]).head, folderQuestionHead(c.secondMedia));
        QVERIFY(QFile::exists(c.downloads + "abcd01.rmvb"));
        QVERIFY(QFile::exists(c.firstMedia + "abcd02.rmvb"));
        QVERIFY(!QFile::exists(c.secondMedia + "abcd03.rmvb"));
        QVERIFY(c.f.fake.desktop.folders.isEmpty());
        QCOMPARE(c.web3Asked, QStringList({"delk://2"}));
    }

    void downloadFolderThatIsAFixedFolderIsSearchedOnce_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::newRow("as written") << "";
        QTest::newRow("without the trailing slash") << "no slash";
        QTest::newRow("with a doubled separator") << "doubled";
    }
    void downloadFolderThatIsAFixedFolderIsSearchedOnce()
    {
        QFETCH(QString, spelling);
        Commands c;
        // The engine names ~/Media in another spelling. For example "/t/Media/" becomes "/t/Media"
        // (chop) or "/t//Media/" (an extra '/' inserted before "/Media/"). It must still be
        // treated as the same folder, giving two questions rather than three, with the head using
        // the stored spelling.
        QString stored = c.firstMedia;
        if (spelling == "no slash")
            stored.chop(1);
        else if (spelling == "doubled")
            stored.insert(stored.lastIndexOf("/Media/"), u'/');
        c.setEngineSettings(engineSettings(stored));
        c.networkHistoryWith(QvodAddress);
        writeFile(c.firstMedia + "abcd01.rmvb");
        writeFile(c.secondMedia + "abcd02.rmvb");
        c.dialogs.answers = {false, false};
        c.f.state().MenuLink = "open://2/";

        c.commands->eee_Click();

        QCOMPARE(c.dialogs.shown.size(), 2);
        QCOMPARE(readQuestion(c.dialogs.shown[0]).head, folderQuestionHead(stored));
        QCOMPARE(readQuestion(c.dialogs.shown[1]).head, folderQuestionHead(c.secondMedia));
    }

    void onlyTheEntryIsDeleted_data()
    {
        QTest::addColumn<QByteArray>("history");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("deleted");
        const QByteArray first = networkLine(1, QvodAddress) + "\r\n";
        // Each row names an entry that yields no base name, or no entry at all. The command then
        // only asks Web3 to delete it: no question is shown, every "abcdefgh.rmvb" stays and Web5
        // is not refreshed.
        QTest::newRow("address of another scheme") << first + networkLine(2, "rtsp://h/abcdefgh.rmvb") << "open://2/" << "delk://2";
        QTest::newRow("Qvod name without extension") << first + networkLine(2, "qvod://1|H|abcdefgh|") << "open://2/" << "delk://2";
        QTest::newRow("http address without a file") << first + networkLine(2, "http://h/media/") << "open://2/" << "delk://2";
        QTest::newRow("empty line") << first + "\r\n" << "open://2/" << "delk://2";
        QTest::newRow("line beyond the end") << first << "open://9/" << "delk://9";
        QTest::newRow("number that is no number") << first << "open://x/" << "delk://x";
    }
    void onlyTheEntryIsDeleted()
    {
        QFETCH(QByteArray, history);
        QFETCH(QString, link);
        QFETCH(QString, deleted);
        Commands c;
        c.f.home.write("date.dat", history + "\r\n");
        for (const QString &folder : {c.downloads, c.firstMedia, c.secondMedia})
            writeFile(folder + "abcdefgh.rmvb");
        c.f.state().MenuLink = link;
        const int refreshes = c.web5Refreshes();

        c.commands->eee_Click();

        QVERIFY(c.dialogs.shown.isEmpty());
        QCOMPARE(c.web3Asked, QStringList({deleted}));
        for (const QString &folder : {c.downloads, c.firstMedia, c.secondMedia})
            QVERIFY(QFile::exists(folder + "abcdefgh.rmvb"));
        QCOMPARE(c.web5Refreshes(), refreshes);
    }

    void nothingWithoutLinkOrHistory_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("historyThere");
        QTest::newRow("link without //") << "open:2" << true;
        QTest::newRow("no link") << "" << true;
        QTest::newRow("no network history") << "open://2/" << false;
    }
    void nothingWithoutLinkOrHistory()
    {
        QFETCH(QString, link);
        QFETCH(bool, historyThere);
        Commands c;
        c.networkHistoryWith(QvodAddress);
        if (!historyThere)
            QVERIFY(QFile::remove(c.home().file("date.dat")));
        writeFile(c.downloads + "abcd01.rmvb");
        c.f.state().MenuLink = link;
        c.commands->eee_Click();
        QVERIFY(c.dialogs.shown.isEmpty());
        QVERIFY(c.web3Asked.isEmpty());
        QVERIFY(QFile::exists(c.downloads + "abcd01.rmvb"));
    }

    // A file that cannot be deleted: while the question is open, a matching name is
    // replaced by a non-empty folder or by a link to a file outside (this holds for root too).
    void filesThatStayAreReported_data()
    {
        QTest::addColumn<int>("folder");      // 0 download folder, 1 ~/Media
        QTest::addColumn<QString>("swapIn");  // "folder" or "link"
        QTest::addColumn<bool>("notice");
        QTest::newRow("download folder, name became a folder") << 0 << "folder" << true;
        QTest::newRow("download folder, name became a link") << 0 << "link" << true;
        QTest::newRow("fixed folder: no notice") << 1 << "folder" << false;
    }
    // The hook swaps abcd01.rmvb for a non-empty folder or for a link to an outside file after the
    // question is shown. The Yes then deletes abcd02.rmvb, while the swapped-in entry and the
    // link's target stay as they were. Only the download folder then raises the DeleteFailed
    // balloon. Three answers are scripted, but only one question comes.
    void filesThatStayAreReported()
    {
        QFETCH(int, folder);
        QFETCH(QString, swapIn);
        QFETCH(bool, notice);
        Commands c;
        c.networkHistoryWith(QvodAddress);
        const QString searched = folder == 0 ? c.downloads : c.firstMedia;
        writeFile(searched + "abcd01.rmvb");
        writeFile(searched + "abcd02.rmvb");
        writeFile(c.outside + "target.rmvb", "keep");
        c.dialogs.duringQuestion = [&](const QString &) {
            QFile::remove(searched + "abcd01.rmvb");
            if (swapIn == "folder")
                writeFile(searched + "abcd01.rmvb/inner.rmvb");
            else
                QVERIFY(QFile::link(c.outside + "target.rmvb", searched + "abcd01.rmvb"));
        };
        c.dialogs.answers = {true, true, true};
        c.f.state().MenuLink = "open://2/";

        c.commands->eee_Click();

        QCOMPARE(c.dialogs.shown.size(), 1);
        QVERIFY(!QFile::exists(searched + "abcd02.rmvb"));
        if (swapIn == "folder")
            QVERIFY(QFile::exists(searched + "abcd01.rmvb/inner.rmvb"));
        else
            QVERIFY(QFileInfo(searched + "abcd01.rmvb").isSymLink());
        QCOMPARE(readFile(c.outside + "target.rmvb"), QByteArray("keep"));
        QCOMPARE(c.balloons, notice ? QStringList({DeleteFailed}) : QStringList());
        QCOMPARE(c.web3Asked, QStringList({"delk://2"}));
    }
};

// QTEST_MAIN makes the QApplication the fixture's widgets and menus need.
QTEST_MAIN(TestHistoryCommands)
#include "test_history_commands.moc"
