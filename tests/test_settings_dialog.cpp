// The settings window: its pages, the check boxes over config.ini, the downloads page over
// the player and the terminal, and how the main menu opens it.
#include "MainWindowFixture.h"
#include "settings_dialog/BA3.h"
#include "settings_dialog/DownloadsPage.h"
#include "shell/PopupMenus.h"
#include "shell/TitleBar.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// The downloads page of a fixture's settings window, opened on its tab.
DownloadsPage &openDownloads(MainWindowFixture &f)
{
    // Opening on DownloadsTab makes the page current; findChild then returns the first
    // DownloadsPage found under the settings window.
    f.window->OpenSettingsWindow(BA3::DownloadsTab);
    return *f.window->settingsWindow().findChild<DownloadsPage *>();
}

} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT
private slots:
    void boxesShowTheFileAndOkWritesThemBack()
    {
        // The fixture starts with this config.ini; qvodqi and several other keys are absent on
        // purpose.
        MainWindowFixture f("[S_q]\r\nts=1\r\ns_pao=1\r\ns_bo=2\r\nquit=0\r\n");
        // The shezhi menu action opens the shared BA3 window on page 1, the settings page.
        f.window->menus().shezhi->trigger();
        BA3 &dialog = f.window->settingsWindow();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.header(), QString("软件设置"));
        QVERIFY(dialog.page(1)->isVisible());
        // A box shows unticked only for the value 1; 2, 0 and a missing key all show ticked.
        QVERIFY(!dialog.box(8)->isChecked());   // s_pao = 1
        QVERIFY(dialog.box(2)->isChecked());    // s_bo = 2
        QVERIFY(dialog.box(5)->isChecked());    // quit = 0 shows ticked
        QVERIFY(dialog.box(7)->isChecked());    // qvodqi missing shows ticked
        // OK writes every box back and closes the window.
        dialog.cmdOK_Click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(f.setting("S_q", "s_pao"), QString("1"));
        // Every ticked box is stored as 2, including quit, which was 0, and keys that were missing
        // before.
        for (const char *key : {"s_size", "s_h", "s_bo", "s_jd", "s_jj", "quit", "qvodk", "qvodqi"})
            QCOMPARE(f.setting("S_q", key), QString("2"));
    }

    void cancelLeavesTheFileAndReopeningReloads()
    {
        MainWindowFixture f("[S_q]\r\nts=1\r\ns_h=2\r\n");
        const QByteArray before = f.home.read("config.ini");
        f.window->OpenSettingsWindow(1);
        BA3 &dialog = f.window->settingsWindow();
        dialog.box(1)->setChecked(false);
        // Cancel writes nothing, so the file bytes must match the snapshot.
        dialog.cmdCancel_Click();
        QCOMPARE(f.home.read("config.ini"), before);
        f.window->OpenSettingsWindow(1);
        // Reopening reloads the boxes from the file, so the untick made before Cancel is gone.
        QVERIFY(dialog.box(1)->isChecked());
        dialog.box(1)->setChecked(false);
        dialog.cmdApply_Click();
        QCOMPARE(f.setting("S_q", "s_h"), QString("1"));
    }

    // The about and shezhi actions both show the same BA3 object; only the header and the visible
    // page (0 or 1) change.
    void aboutAndSettingsAreTheSameWindowOnTwoPages()
    {
        MainWindowFixture f;
        f.window->menus().about->trigger();
        BA3 &dialog = f.window->settingsWindow();
        QCOMPARE(dialog.header(), QString("关于软件"));
        QVERIFY(dialog.page(0)->isVisible());
        QVERIFY(!dialog.page(1)->isVisible());
        f.window->menus().shezhi->trigger();
        QCOMPARE(dialog.header(), QString("软件设置"));
        QVERIFY(dialog.page(1)->isVisible());
    }

    // Applied, the downloads page's options are stored and reach the player at once, and the
    // terminal when one answers; a folder that cannot take downloads is refused with the reason
    // and the one before stays, while the other options still apply.
    void downloadsPageAppliesWhatItCan_data()
    {
        QTest::addColumn<bool>("terminalRuns");
        QTest::addColumn<QString>("typedFolder");   // "<home>" stands for the test's folder
        QTest::addColumn<bool>("folderTaken");
        QTest::addColumn<QString>("note");
        // The note column holds a fragment that the page's note text must contain after OK.
        QTest::newRow("new folder, terminal runs") << true << "<home>/films" << true << "设置已应用。";
        QTest::newRow("terminal gone") << false << "<home>/films" << true << "P2P终端未接受新设置";
        QTest::newRow("relative folder") << true << "films" << false << "完整路径";
        QTest::newRow("folder under a file") << true << "<home>/config.ini/films" << false << "无法写入下载目录";
        // 260 copies of one character make the folder path too long, so it is refused.
        QTest::newRow("longer than config.ini keeps") << true << "<home>/" + QString(260, u'影') << false << "太长";
    }
    void downloadsPageAppliesWhatItCan()
    {
        QFETCH(bool, terminalRuns);
        QFETCH(QString, typedFolder);
        QFETCH(bool, folderTaken);
        QFETCH(QString, note);
        MainWindowFixture f;
        // Decides whether the fake terminal answers the configure request.
        f.fake.terminal.running = terminalRuns;
        DownloadsPage &page = openDownloads(f);
        // Before any edit, the page shows the fake player's folder, with seed ticked and hwdec
        // unticked.
        QCOMPARE(page.findChild<QLineEdit *>("download_dir")->text(), QString("/fake/downloads"));
        QVERIFY(page.findChild<QCheckBox *>("seed")->isChecked());
        QVERIFY(!page.findChild<QCheckBox *>("hwdec")->isChecked());
        const QString folder = QString(typedFolder).replace("<home>", f.home.path());
        page.findChild<QLineEdit *>("download_dir")->setText(folder);
        page.findChild<QSpinBox *>("max_download")->setValue(800);
        page.findChild<QSpinBox *>("max_upload")->setValue(60);
        page.findChild<QCheckBox *>("seed")->setChecked(false);
        page.findChild<QCheckBox *>("hwdec")->setChecked(true);
        // OK applies the edited options; the rows check the outcome for each kind of folder.
        f.window->settingsWindow().cmdOK_Click();

        QVERIFY2(page.note()->text().contains(note), qPrintable(page.note()->text()));
        // A refused folder leaves the player on /fake/downloads, and no download_dir is stored, so
        // f.setting gives an empty string.
        const QString kept = folderTaken ? folder : QString("/fake/downloads");
        QCOMPARE(f.fake.player.downloadFolder(), kept);
        QCOMPARE(f.setting("Desktop", "download_dir"), folderTaken ? folder : QString());
        QVERIFY(f.fake.player.hardwareDecoding);
        QCOMPARE(f.setting("Desktop", "max_download"), QString("800"));
        QCOMPARE(f.setting("Desktop", "max_upload"), QString("60"));
        // Uses the same 1/2 convention as the S_q boxes: unticked seed is stored as 1, ticked
        // hwdec as 2.
        QCOMPARE(f.setting("Desktop", "seed"), QString("1"));
        QCOMPARE(f.setting("Desktop", "hwdec"), QString("2"));
        // Exactly one configure request is sent, running terminal or not, in the form
        // max_download:max_upload:seed flag:folder, with the folder that was kept.
        QCOMPARE(f.fake.terminal.requests.filter("configure:"), QStringList{"configure:800:60:no-seed:" + kept});
        // The upload limit reaches the terminal's controls only when it is running; otherwise it
        // stays 0.
        QCOMPARE(f.fake.terminal.controls.maxUploadKBps, terminalRuns ? 60 : 0);

        // Opened again, the page shows what was stored.
        f.window->OpenSettingsWindow(BA3::DownloadsTab);
        QCOMPARE(page.findChild<QLineEdit *>("download_dir")->text(), kept);
        QCOMPARE(page.findChild<QSpinBox *>("max_download")->value(), 800);
        QVERIFY(!page.findChild<QCheckBox *>("seed")->isChecked());
        QVERIFY(page.findChild<QCheckBox *>("hwdec")->isChecked());
    }

    // Started with options stored, the player gets the folder and decoding before its first media.
    void storedDownloadOptionsReachThePlayerAtStart()
    {
        // The stored [Desktop] options are applied while the window is built, with no settings
        // window opened.
        MainWindowFixture f("[S_q]\r\nts=1\r\n[Desktop]\r\ndownload_dir=/srv/films\r\nhwdec=2\r\n");
        QCOMPARE(f.fake.player.downloadFolder(), QString("/srv/films"));
        QVERIFY(f.fake.player.hardwareDecoding);
    }

    // The list follows the terminal; a remove asks first and drops the media with its file only on yes.
    void downloadsListShowsTheTerminalsMediaAndRemovesAfterAsking()
    {
        MainWindowFixture f;
        using State = TerminalStatus::State;
        // The third field 425 shows as 42.5%, in tenths of a percent; the last three fields appear
        // as "4", "310 KB/s" and "12 KB/s".
        f.fake.terminal.held = {{"qvod://2|b|b.mp4|", "/dl/b.mp4", 1000, State::Complete, 0, 0, 3},
                                {"qvod://1|a|a.mp4|", "/dl/a.mp4", 425, State::Downloading, 4, 310, 12}};
        DownloadsPage &page = openDownloads(f);
        QTableWidget *list = page.list();
        QCOMPARE(list->rowCount(), 2);
        const QStringList first{list->item(0, 0)->text(), list->item(0, 1)->text(), list->item(0, 2)->text(),
                                list->item(0, 3)->text(), list->item(0, 4)->text()};
        QCOMPARE(first, (QStringList{"a.mp4", "42.5%", "4", "310 KB/s", "12 KB/s"}));
        QCOMPARE(list->item(1, 0)->text(), QString("b.mp4"));

        // Queued answers for the fake dialogs: false declines the removal, so no remove request
        // may be sent.
        f.fake.dialogs.answers = {false};
        page.removeRow(0);
        // The question names the file's folder in brackets and lists the file name below it.
        QCOMPARE(f.fake.dialogs.shown.last(), QString("提示：|确定要删除 [/dl/] 下面的这些文件吗？\r\n\r\na.mp4\r\n"));
        QVERIFY(f.fake.terminal.requests.filter("remove:").isEmpty());
        f.fake.dialogs.answers = {true};
        page.removeRow(0);
        // Only after a yes is the media removed, by its URL with :delete, and its row dropped from
        // the list.
        QCOMPARE(f.fake.terminal.requests.filter("remove:"), QStringList{"remove:qvod://1|a|a.mp4|:delete"});
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, 0)->text(), QString("b.mp4"));

        // A terminal that no longer answers empties the list and says so.
        f.fake.terminal.silent = true;
        // Waits up to three refresh periods for the page to notice the silent terminal and clear
        // the list.
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 0, 3 * DownloadsPage::RefreshMs);
        QCOMPARE(page.note()->text(), QString("P2P终端没有运行或没有响应。"));
    }

    void openingShowsAHiddenMainWindowAndKeepsItPinned()
    {
        MainWindowFixture f;
        // npc_Click(4) sets the stay-on-top flag that the last check expects to survive.
        f.window->titleBar().npc_Click(4);
        f.window->hide();
        // Opening the settings window while the main window is hidden must show the main window
        // again.
        f.window->menus().shezhi->trigger();
        QVERIFY(f.window->isVisible());
        QVERIFY(f.window->settingsWindow().isVisible());
        QVERIFY(f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
};

// QTEST_MAIN creates the application object that the widget tests need.
QTEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"
