// The peer-to-peer terminal seen from the client, on the platform doubles: when it is
// started and ended, and what happens to "qvod://" addresses the terminal never gets.
#include "MainWindowFixture.h"
#include "app/CommandHandoff.h"
#include "core/addresses/ServiceAddresses.h"
#include "playback/StatusMonitor.h"
#include "platform/PlayerControl.h"
#include "system/QvodSupervision.h"
#include "web/LinkRouter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

namespace {

// The same mixed-case forty-character hash as the protocol tests, so every address built from it
// parses.
const QString Hash = QStringLiteral("0123456789abcdef0123456789ABCDEF01234567");
// Address is what the player should receive. EscapedAddress is the same text with ':' as %3A and
// '|' as %7C, as it appears in links and in date.dat records.
const QString Address = "qvod://1048576|" + Hash + "|show-01.mp4|";
const QString EscapedAddress = "qvod%3A//1048576%7C" + Hash + "%7Cshow-01.mp4%7C";

QString episodeLink(const QString &escapedMedia)
{
    // Fields are split by "&&&". The trailing 12, 1 and 5 show up in the history record as
    // "12|…|…|address|1|5|position", as the date.dat checks below expect.
    return "razeri://qvod&&&" + escapedMedia + "&&&%u5927%u8BDD&&&%u7B2C1%u96C6&&&12&&&1&&&5/";
}

// The terminal program the client would start, with the arguments it would give.
QString startCommand(MainWindowFixture &f, const QString &folder)
{
    // The program's file name joined onto the given folder, then the client's arguments, all
    // space-joined to match what the fake process list records. The folder must already end in
    // '/'.
    return (QStringList{folder + QFileInfo(QvodSupervision::TerminalProgram()).fileName()}
            + f.window->supervision().terminalArguments())
        .join(' ');
}

QString programFolder()
{
    // The directory of the terminal program with a trailing '/', the form expected in qvodw and in
    // QvodFolder.
    return QFileInfo(QvodSupervision::TerminalProgram()).absolutePath() + '/';
}

} // namespace

class TestTerminalSupervision : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // terminalIsTheProgramBesideTheClient sets this variable, so it is cleared before each
        // test to keep later tests on the default path.
        qunsetenv("ZORBIDUD_TERMINAL");
    }

    void terminalIsTheProgramBesideTheClient()
    {
        // By default the program sits beside the client; when the variable is set, its value is
        // used exactly as given.
        QCOMPARE(QvodSupervision::TerminalProgram(), QCoreApplication::applicationDirPath() + "/zorbidud-terminal");
        qputenv("ZORBIDUD_TERMINAL", "/opt/t/zorbidud-terminal-test");
        QCOMPARE(QvodSupervision::TerminalProgram(), QString("/opt/t/zorbidud-terminal-test"));
    }

    // The download controls of the settings window go along: the limits, and no seeding when off.
    void argumentsNameTheDownloadAndStateFoldersTrackerSocketAndLimits_data()
    {
        QTest::addColumn<QByteArray>("desktopSection");
        QTest::addColumn<QStringList>("controls");
        // Both limits are always passed, as "0" when absent, negative or not a number. "--no-seed"
        // appears only for seed=1; seed=2 adds nothing.
        QTest::newRow("none set") << QByteArray() << QStringList{"--max-download", "0", "--max-upload", "0"};
        QTest::newRow("capped, seeding on")
            << QByteArray("[Desktop]\r\nmax_download=300\r\nmax_upload=40\r\nseed=2\r\n")
            << QStringList{"--max-download", "300", "--max-upload", "40"};
        QTest::newRow("seeding off") << QByteArray("[Desktop]\r\nmax_upload=25\r\nseed=1\r\n")
                                     << QStringList{"--max-download", "0", "--max-upload", "25", "--no-seed"};
        QTest::newRow("nonsense limits") << QByteArray("[Desktop]\r\nmax_download=-4\r\nmax_upload=x\r\n")
                                         << QStringList{"--max-download", "0", "--max-upload", "0"};
    }
    void argumentsNameTheDownloadAndStateFoldersTrackerSocketAndLimits()
    {
        QFETCH(QByteArray, desktopSection);
        QFETCH(QStringList, controls);
        MainWindowFixture f;
        QDir().mkpath(f.home.file("player"));
        // Defaultsavepath becomes --download-dir exactly, trailing slash included.
        f.home.write("player/QvodPlayer.xml",
                     "<QvodPlayer>\r\n<General Defaultsavepath=\"/srv/dl/\"/>\r\n</QvodPlayer>\r\n");
        // Appended to the fixture's existing config.ini so its other sections stay.
        if (!desktopSection.isEmpty())
            f.home.write("config.ini", f.home.read("config.ini") + desktopSection);
        // Fixed order: download folder, state folder (home/terminal), tracker (service base plus
        // "announce"), fake socket path, then the download controls.
        QCOMPARE(f.window->supervision().terminalArguments(),
                 QStringList({"--download-dir", "/srv/dl/", "--state-dir", f.home.file("terminal"), "--tracker",
                              ServiceBaseUrl() + "announce", "--socket",
                              f.fake.terminal.socketPath()}) + controls);
    }

    void startupRule_data()
    {
        QTest::addColumn<QByteArray>("qvodqi");   // "" absent
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("folderRecorded");
        // With qvodqi absent or 2, a terminal is started unless one is running, and the folder is
        // recorded in all three rows. With qvodqi=1 nothing starts, qvodw is written as "0" and
        // QvodFolder stays empty.
        QTest::newRow("absent, not running") << QByteArray() << false << true << true;
        QTest::newRow("2, not running") << QByteArray("2") << false << true << true;
        QTest::newRow("2, already running") << QByteArray("2") << true << false << true;
        QTest::newRow("1: nothing touched") << QByteArray("1") << false << false << false;
    }
    void startupRule()
    {
        QFETCH(QByteArray, qvodqi);
        QFETCH(bool, running);
        QFETCH(bool, started);
        QFETCH(bool, folderRecorded);
        MainWindowFixture f("[S_q]\r\nquit=2\r\n" + (qvodqi.isEmpty() ? QByteArray() : "qvodqi=" + qvodqi + "\r\n"));
        f.fake.terminal.running = running;
        // Cleared so only starts made by the Timer3_Timer call below are compared.
        f.fake.processes.started.clear();

        f.window->Timer3_Timer();

        QCOMPARE(f.fake.processes.started,
                 started ? QStringList{startCommand(f, programFolder())} : QStringList());
        QCOMPARE(f.setting("S_q", "qvodw"), folderRecorded ? programFolder() : QString("0"));
        QCOMPARE(f.state().QvodFolder, folderRecorded ? programFolder() : QString());
    }

    // Even with qvodqi=1, a QvodFolder already known to the client is written to qvodw in place of
    // "0".
    void startupRuleWithQvodqi1StillRecordsAKnownFolder()
    {
        MainWindowFixture f("[S_q]\r\nqvodqi=1\r\n");
        f.state().QvodFolder = "/opt/known/";
        f.fake.terminal.running = false;
        f.window->Timer3_Timer();
        QCOMPARE(f.setting("S_q", "qvodw"), QString("/opt/known/"));
    }

    void startupRuleRunsAgainAfterAHandOff()
    {
        MainWindowFixture f;
        // Waits until timer3 has fired and stopped. An empty hand-off must then run the startup
        // rule again; this is asynchronous, hence QTRY.
        QTRY_VERIFY(!f.window->timer3().isActive());
        f.fake.terminal.running = false;
        f.fake.processes.started.clear();
        f.fake.instance.deliver(QString());
        QTRY_COMPARE(f.fake.processes.started.size(), 1);
    }

    void episodeStartStartsADeadTerminal_data()
    {
        QTest::addColumn<QByteArray>("qvodw");     // "" absent
        QTest::addColumn<QString>("folder");       // where the program is started from
        // qvodw is stored without a trailing slash and the start command is expected with one.
        // With no qvodw, the program's own folder is used.
        QTest::newRow("recorded folder") << QByteArray("/opt/zorb") << "/opt/zorb/";
        QTest::newRow("never recorded: the program's own folder") << QByteArray() << "";
    }
    void episodeStartStartsADeadTerminal()
    {
        QFETCH(QByteArray, qvodw);
        QFETCH(QString, folder);
        MainWindowFixture f("[S_q]\r\nqvodqi=1\r\n" + (qvodw.isEmpty() ? QByteArray() : "qvodw=" + qvodw + "\r\n"));
        // qvodqi=1 keeps this first run from starting anything; only the episode starts below
        // count.
        f.window->Timer3_Timer();
        f.fake.processes.started.clear();

        f.fake.terminal.running = true;
        f.window->router().EpisodeStart(episodeLink(EscapedAddress));
        QVERIFY(f.fake.processes.started.isEmpty());

        // It died: the next episode start brings it back.
        f.fake.terminal.running = false;
        // The player gets the unescaped address whether or not a terminal had to be started.
        f.window->router().EpisodeStart(episodeLink(EscapedAddress));
        QCOMPARE(f.fake.processes.started,
                 QStringList{startCommand(f, folder.isEmpty() ? programFolder() : folder)});
        QCOMPARE(f.player->media, Address);
    }

    void historyEntryStartsTheTerminalOnlyWithAKnownFolder()
    {
        MainWindowFixture f("[S_q]\r\nqvodqi=1\r\nqvodw=/opt/zorb\r\n");
        f.home.write("date.dat", ("12|%u5927|%u7B2C5%u96C6|" + EscapedAddress + "|1|5|300\r\n").toUtf8());
        f.fake.terminal.running = false;
        f.window->router().HistoryOpen("open://1/");
        QVERIFY(f.fake.processes.started.isEmpty());   // the folder is not read on this path
        QCOMPARE(f.player->media, Address);

        f.state().QvodFolder = "/opt/zorb/";
        f.window->router().HistoryOpen("open://1/");
        QCOMPARE(f.fake.processes.started, QStringList{startCommand(f, "/opt/zorb/")});
    }

    void playerAskingForTheTerminalStartsIt()
    {
        // The terminal died while a media played: the player asks, and a start follows at once.
        MainWindowFixture f("[S_q]\r\nqvodqi=1\r\nqvodw=/opt/zorb/\r\n");
        f.fake.terminal.running = false;
        // One ask with no terminal running starts one at once.
        emit f.player->terminalNeeded();
        QCOMPARE(f.fake.processes.started, QStringList{startCommand(f, "/opt/zorb/")});
        // A terminal just started gets time to answer before it is started again.
        emit f.player->terminalNeeded();
        QCOMPARE(f.fake.processes.started.size(), 1);
    }

    // A terminal that died during playback is started again and the status strip says so; one
    // that is stopped (it takes questions and answers none) gets one replacement, no more,
    // however often the player asks and however long it stays stopped, until it is gone.
    void aStoppedTerminalGetsOneReplacement()
    {
        MainWindowFixture f("[S_q]\r\nqvodqi=1\r\nqvodw=/opt/zorb/\r\n");
        f.fake.terminal.running = false;
        // The first start also sets the status strip to the restarting message.
        emit f.player->terminalNeeded();
        QCOMPARE(f.fake.processes.started.size(), 1);
        QCOMPARE(f.w().zhun->text(), QString("P2P终端已退出，正在重新启动"));
        f.fake.terminal.running = true;
        emit f.player->terminalNeeded();   // it answers: nothing to do
        QCOMPARE(f.fake.processes.started.size(), 1);

        // silent: still running but answering nothing.
        f.fake.terminal.silent = true;
        QTest::qWait(3100);   // past the time a started terminal is given to answer
        emit f.player->terminalNeeded();
        // This second start is the single replacement, and the strip now shows the waiting
        // message.
        QCOMPARE(f.fake.processes.started.size(), 2);
        QCOMPARE(f.w().zhun->text(), QString("P2P终端没有响应，正在等待"));
        // Four more asks a second apart, each followed by the startup rule, must start nothing
        // more while it stays stopped.
        for (int ask = 0; ask < 4; ++ask) {
            QTest::qWait(1000);
            emit f.player->terminalNeeded();
            f.window->supervision().QvodStartupRule();
        }
        QCOMPARE(f.fake.processes.started.size(), 2);

        // The stopped one was ended: the next ask starts a terminal again.
        f.fake.terminal.silent = false;
        f.fake.terminal.running = false;
        emit f.player->terminalNeeded();
        QCOMPARE(f.fake.processes.started.size(), 3);
    }

    void quitRule_data()
    {
        QTest::addColumn<QByteArray>("qvodk");
        QTest::addColumn<bool>("ended");
        // Only qvodk=2 sends "quit" and ends the terminal; 1 or absent sends nothing.
        QTest::newRow("2 ends it") << QByteArray("2") << true;
        QTest::newRow("1 leaves it running") << QByteArray("1") << false;
        QTest::newRow("absent leaves it running") << QByteArray() << false;
    }
    void quitRule()
    {
        QFETCH(QByteArray, qvodk);
        QFETCH(bool, ended);
        MainWindowFixture f("[S_q]\r\nqvodqi=1\r\n" + (qvodk.isEmpty() ? QByteArray() : "qvodk=" + qvodk + "\r\n"));
        f.window->router().EpisodeStart(episodeLink(EscapedAddress));
        f.player->pos = 42;
        // Position 42 is read by the status monitor here and is expected in the history record
        // after quitting.
        f.window->statusMonitor().Timer1_Timer();
        f.fake.terminal.requests.clear();
        // Cleared so only what the quit path does is checked.
        f.player->calls.clear();

        f.window->ttt_v();

        QCOMPARE(f.fake.terminal.requests, ended ? QStringList{"quit"} : QStringList());
        QCOMPARE(f.fake.terminal.running, !ended);
        // Playback stopped (its position saved) before the terminal was asked to end.
        QVERIFY(f.player->calls.contains("stop"));
        // The record starts with the episode fields and ends with 42, the position at quit.
        QVERIFY(f.home.read("date.dat").startsWith("12|%u5927%u8BDD|%u7B2C1%u96C6|" + EscapedAddress.toUtf8() + "|1|5|42\r\n"));
    }

    void playerFailureShowsInsteadOfStopped_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        // A Stopped player with failure text shows that text; with none it shows the plain stopped
        // label. Reconnecting shows its own label even with a stale failure text.
        QTest::newRow("stopped for good") << int(PlayerControl::Stopped) << "无效的qvod地址：文件名为空" << "无效的qvod地址：文件名为空";
        QTest::newRow("stopped") << int(PlayerControl::Stopped) << "" << "已停止";
        QTest::newRow("reconnecting") << int(PlayerControl::Reconnecting) << "stale" << "重连中";
    }
    void playerFailureShowsInsteadOfStopped()
    {
        QFETCH(int, state);
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        MainWindowFixture f;
        f.player->media = Address;
        f.player->state = state;
        f.player->failureText = failure;
        f.window->statusMonitor().Timer1_Timer();
        QCOMPARE(f.w().zhun->text(), shown);
    }

    void refusedAddressesAreNotPlayedNorRecorded_data()
    {
        QTest::addColumn<QString>("address");
        // Parse refusals reached through a link. The last row has an upper-case scheme but a
        // three-character hash, so it is still refused.
        QTest::newRow("short hash") << "qvod://1048576|0123456789abcdef|show-01.mp4|";
        QTest::newRow("non-hex hash") << "qvod://1048576|" + QString(39, 'a') + "g|show-01.mp4|";
        QTest::newRow("size not a number") << "qvod://1e6|" + Hash + "|show-01.mp4|";
        QTest::newRow("no trailing bar") << "qvod://1048576|" + Hash + "|show-01.mp4";
        QTest::newRow("name with a slash") << "qvod://1048576|" + Hash + "|../x/show-01.mp4|";
        QTest::newRow("name with a backslash") << "qvod://1048576|" + Hash + "|a\\b.mp4|";
        QTest::newRow("name with dots") << "qvod://1048576|" + Hash + "|..|";
        QTest::newRow("empty name") << "qvod://1048576|" + Hash + "||";
        QTest::newRow("upper-case scheme") << "QVOD://12|abc|x.mp4|";
    }
    void refusedAddressesAreNotPlayedNorRecorded()
    {
        QFETCH(QString, address);
        MainWindowFixture f;
        // The address is escaped the way EscapedAddress is, so the link carries the bad text to
        // the parser.
        f.window->router().EpisodeStart(episodeLink(QString(address).replace('|', "%7C").replace(':', "%3A")));
        QVERIFY(!f.player->calls.contains("play"));
        QVERIFY(f.w().zhun->text().startsWith(QString::fromUtf8("无效的qvod地址：")));
        QVERIFY(!f.w().Timer1->isActive());   // the reason stays in view
        // Nothing is recorded: the history holds only the fixture's empty line, and the playback
        // tab stays at 1.
        QCOMPARE(f.home.read("date.dat"), QByteArray("\r\n"));
        QCOMPARE(f.state().PlaybackTab, 1);

        // A command line of the same address: not in the local list either.
        f.window->handoff().l_com(address);
        // A command-line hand-off goes through the same refusal: no play, and date_f.dat stays
        // empty.
        QVERIFY(!f.player->calls.contains("play"));
        QCOMPARE(f.home.read("date_f.dat"), QByteArray("\r\n"));

        // The next good address plays and is recorded as usual.
        f.window->router().EpisodeStart(episodeLink(EscapedAddress));
        QVERIFY(f.player->calls.contains("play"));
        QVERIFY(f.w().Timer1->isActive());
        // The new record, position 0, is put before the empty line already in the file.
        QCOMPARE(f.home.read("date.dat"),
                 "12|%u5927%u8BDD|%u7B2C1%u96C6|" + EscapedAddress.toUtf8() + "|1|5|0\r\n\r\n");
    }
};

QTEST_MAIN(TestTerminalSupervision)
#include "test_terminal_supervision.moc"
