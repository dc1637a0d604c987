// The settings window: its two pages, the check boxes over config.ini, and how the main
// menu opens it.
#include "MainWindowFixture.h"
#include "settings_dialog/BA3.h"
#include "shell/PopupMenus.h"
#include "shell/TitleBar.h"

#include <QAction>
#include <QCheckBox>

class TestSettingsDialog : public QObject
{
    Q_OBJECT
private slots:
    void boxesShowTheFileAndOkWritesThemBack()
    {
        MainWindowFixture f("[S_q]\r\nts=1\r\ns_pao=1\r\ns_bo=2\r\nquit=0\r\n");
        f.window->menus().shezhi->trigger();
        BA3 &dialog = f.window->settingsWindow();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.header(), QString("软件设置"));
        QVERIFY(dialog.page(1)->isVisible());
        QVERIFY(!dialog.box(8)->isChecked());   // s_pao = 1
        QVERIFY(dialog.box(2)->isChecked());    // s_bo = 2
        QVERIFY(dialog.box(5)->isChecked());    // quit = 0 shows ticked
        QVERIFY(dialog.box(7)->isChecked());    // qvodqi missing shows ticked
        dialog.cmdOK_Click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(f.setting("S_q", "s_pao"), QString("1"));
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
        dialog.cmdCancel_Click();
        QCOMPARE(f.home.read("config.ini"), before);
        f.window->OpenSettingsWindow(1);
        QVERIFY(dialog.box(1)->isChecked());
        dialog.box(1)->setChecked(false);
        dialog.cmdApply_Click();
        QCOMPARE(f.setting("S_q", "s_h"), QString("1"));
    }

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

    void openingShowsAHiddenMainWindowAndKeepsItPinned()
    {
        MainWindowFixture f;
        f.window->titleBar().npc_Click(4);
        f.window->hide();
        f.window->menus().shezhi->trigger();
        QVERIFY(f.window->isVisible());
        QVERIFY(f.window->settingsWindow().isVisible());
        QVERIFY(f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"
