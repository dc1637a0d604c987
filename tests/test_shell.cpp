// The main window's frame: layout in every mode, title-bar buttons and their states,
// the close question, tabs, skins, menus and the borderless sizing band.
#include "MainWindowFixture.h"
#include "app/BA1.h"
#include "accounts/LoginWindow.h"
#include "core/addresses/ServiceAddresses.h"
#include "aux_windows/MusicBox.h"
#include "core/settings/Settings.h"
#include "history/HistoryStore.h"
#include "platform/doubles/FakePlatform.h"
#include "settings_dialog/BA3.h"
#include "shell/BorderlessFrame.h"
#include "shell/PictureButton.h"
#include "shell/PopupMenus.h"
#include "shell/ReadableText.h"
#include "shell/ShellLayout.h"
#include "shell/Skins.h"
#include "shell/TitleBar.h"
#include "shell/WindowTexts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QtTest>
#include <memory>

using Window = MainWindowFixture;

// Each slot builds its own MainWindowFixture, so the window, its settings and the fake platform
// start fresh for every test, and w() hands out the widget set the assertions read.
class TestShell : public QObject
{
    Q_OBJECT
private slots:
    void normalLayoutWithSidePanelShownAndHidden()
    {
        Window win;
        MainWidgets &w = win.w();
        // The normal-mode frame is 1000 x 600; zz is inset 4 px at the sides, starts at y 64 and
        // leaves 10 px below, so it is 1000 - 8 = 992 wide and 600 - 64 - 10 = 526 high.
        QCOMPARE(win.window->size(), QSize(1000, 600));
        QCOMPARE(w.zz->geometry(), QRect(4, 64, 992, 526));
        // The title buttons are packed from the right: npc[2] ends at 962 + 33 = 995, and each
        // next one ends where its right neighbour starts (938 + 24 = 962, 914 + 24 = 938, 890 + 24
        // = 914); npc[3] and npc[4] leave gaps of 3 and 1 px.
        QCOMPARE(w.npc[2]->geometry(), QRect(962, 0, 33, 19));
        QCOMPARE(w.npc[1]->geometry(), QRect(938, 0, 24, 19));
        QCOMPARE(w.npc[0]->geometry(), QRect(914, 0, 24, 19));
        QCOMPARE(w.npc[5]->geometry(), QRect(890, 0, 24, 19));
        QCOMPARE(w.npc[3]->geometry(), QRect(866, 0, 21, 19));
        QCOMPARE(w.npc[4]->geometry(), QRect(844, 0, 21, 19));
        QCOMPARE(w.npc[8]->geometry(), QRect(310, 31, 120, 32));
        QCOMPARE(w.npc[9]->geometry(), QRect(445, 31, 120, 32));
        QCOMPARE(w.i_pp[1]->pos(), QPoint(917, 42));
        QCOMPARE(w.i_pp[0]->pos(), QPoint(867, 42));
        QCOMPARE(w.ni_name->pos(), QPoint(46, 30));
        QCOMPARE(w.jian->pos(), QPoint(605, 50));
        // With the side panel shown, l2 spans x 830 to 992 and npc[6] sits in the 6 px left of it,
        // so L1 is 830 - 6 = 824 wide.
        QCOMPARE(w.l2->geometry(), QRect(830, 0, 162, 526));
        QCOMPARE(w.npc[6]->geometry(), QRect(824, 218, 6, 83));
        QCOMPARE(w.npc[6]->imageX(), 0);
        QCOMPARE(w.L1->geometry(), QRect(0, 0, 824, 526));
        // Pic1 and Pic2 sit 1 px inside L1 (824 - 2 = 822, 526 - 2 = 524), while the web widgets
        // start 2 px above and left of their containers.
        QCOMPARE(w.Pic1->geometry(), QRect(1, 1, 822, 524));
        QCOMPARE(w.Pic2->geometry(), QRect(1, 1, 822, 524));
        QCOMPARE(w.web[1]->widget()->geometry(), QRect(-2, -2, 825, 528));
        QCOMPARE(w.web[2]->widget()->geometry(), QRect(-2, -2, 826, 528));
        // l3 is inset 1 px in l2 (162 - 2 = 160), and shan takes its last 20 px: 504 + 20 = 524.
        QCOMPARE(w.l3->geometry(), QRect(1, 1, 160, 524));
        QCOMPARE(w.shan->geometry(), QRect(0, 504, 160, 20));
        QCOMPARE(w.qk->pos(), QPoint(80, 6));

        // Hiding the panel moves npc[6] to the right edge at 992 - 6 = 986, widens L1 to 986 and
        // shifts the toggle to the image cell at x 8, and the tooltip switches wording.
        win.window->titleBar().npc_Click(6);
        QCOMPARE(w.npc[6]->toolTip(), QString("显示侧栏"));
        QVERIFY(!w.l2->isVisible());
        QCOMPARE(w.npc[6]->geometry(), QRect(986, 218, 6, 83));
        QCOMPARE(w.npc[6]->imageX(), 8);
        QCOMPARE(w.L1->geometry(), QRect(0, 0, 986, 526));

        // A second click restores the panel and the 824 px width, so the toggle returns exactly to
        // its first state.
        win.window->titleBar().npc_Click(6);
        QCOMPARE(w.npc[6]->toolTip(), QString("关闭侧栏"));
        QVERIFY(w.l2->isVisible());
        QCOMPARE(w.L1->width(), 824);
    }

    void userBoxOpenAndCollapsed()
    {
        Window win;
        MainWidgets &w = win.w();
        // Pic3 starts 2 px under npc[10] (46 + 25 + 2 = 73), and its height of 433 is the 524 px
        // column less the 46 px above npc[10], its 25 px row and 20 px at the bottom.
        QCOMPARE(w.npc[10]->geometry(), QRect(0, 46, 161, 25));
        QCOMPARE(w.Pic3->geometry(), QRect(0, 73, 160, 524 - 25 - 46 - 20));
        QCOMPARE(w.npc[7]->imageX(), 30);
        QVERIFY(w.u_k->isVisible());

        // Collapsing hides u_k and moves npc[10] to the top, so Pic3 starts at 25 + 2 = 27; Pic5
        // takes the same geometry, web[3] overhangs it by 2 px above and below, and the toggle
        // cell moves from x 30 to x 20.
        win.window->titleBar().npc_Click(7);
        QCOMPARE(w.npc[7]->toolTip(), QString("打开"));
        QVERIFY(!w.u_k->isVisible());
        QCOMPARE(w.npc[10]->geometry(), QRect(0, 0, 161, 25));
        QCOMPARE(w.Pic3->y(), 27);
        QCOMPARE(w.Pic5->geometry(), w.Pic3->geometry());
        QCOMPARE(w.web[3]->widget()->geometry(), QRect(0, -2, 160, w.Pic3->height() + 4));
        QCOMPARE(w.npc[7]->imageX(), 20);
    }

    void minimumSizes()
    {
        Window win;
        // Resizing below the limit clamps to the normal-mode minimum; at 15 twips per pixel 13000
        // / 15 = 866.7 and 7000 / 15 = 466.7 both round up.
        win.window->resize(500, 300);
        QCOMPARE(win.window->size(), QSize(867, 467));   // 13000 x 7000 twips, rounded up
        // Compact mode allows a smaller window: 4100 / 15 = 273.3 rounds up to 274, and 3000 / 15
        // is exactly 200.
        win.window->layout().jian_Click();
        win.window->resize(100, 100);
        QCOMPARE(win.window->size(), QSize(274, 200));   // 4100 x 3000 twips
    }

    void compactModeWithLongAndShortTitle_data()
    {
        // The long row is 40 copies of one character, enough to make the title label wrap, while
        // the short title must stay on one line.
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("short") << "短标题" << false;
        QTest::newRow("long") << QString(40, QChar(0x5927)) << true;
    }
    void compactModeWithLongAndShortTitle()
    {
        QFETCH(QString, title);
        QFETCH(bool, wraps);
        Window win;
        MainWidgets &w = win.w();
        w.bo_name->setText(title);
        // Compact mode sets CompactMode to 1, pins the window on top and shrinks it to 387 x 320,
        // with zz inset 3 px at the sides and bottom below a 20 px band: 387 - 6 = 381 and 320 -
        // 20 - 3 = 297.
        win.window->layout().jian_Click();
        QCOMPARE(win.window->state().CompactMode, 1);
        QVERIFY(win.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(win.window->size(), QSize(387, 320));
        QCOMPARE(w.zz->geometry(), QRect(3, 20, 381, 297));
        QCOMPARE(w.L1->geometry(), QRect(0, 0, 381, 297));
        QCOMPARE(w.Pic2->geometry(), QRect(0, 0, 381, 297));
        // web[2] reaches 20 px up into the band and 2 px past the other edges: 381 + 4 = 385 and
        // 297 + 20 = 317.
        QCOMPARE(w.web[2]->widget()->geometry(), QRect(-2, -20, 385, 317));
        // jbi is right-aligned 13 px from the window edge, and a wrapping title gets a width of
        // jbi's x less 50.
        QCOMPARE(w.jbi->pos(), QPoint(387 - w.jbi->width() - 13, 0));
        QCOMPARE(w.ni_bo1->text(), title);
        QCOMPARE(w.ni_bo1->pos(), QPoint(13, 5));
        QCOMPARE(w.ni_bo1->wordWrap(), wraps);
        if (wraps)
            QCOMPARE(w.ni_bo1->width(), w.jbi->x() - 50);
        // In compact mode every title button and l2 are hidden while jbi is shown.
        for (PictureButton *button : w.npc)
            QVERIFY(!button->isVisible());
        QVERIFY(!w.l2->isVisible());
        QVERIFY(w.jbi->isVisible());

        // Leaving compact mode clears the flag and the on-top hint, brings back the size saved
        // before, and puts the normal title back into ni_name.
        win.window->layout().jbi_Click();
        QCOMPARE(win.window->state().CompactMode, 0);
        QVERIFY(!win.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(win.window->size(), QSize(1000, 600));   // the saved size
        QCOMPARE(w.ni_name->text(), QString("Zorbidud"));
        QVERIFY(w.l2->isVisible());
        QVERIFY(!w.jbi->isVisible());
    }

    void leavingCompactModeKeepsAPinnedWindowOnTopAndClampsNoSize()
    {
        // Only ts=1 is configured here, and the window is pinned before it enters compact mode.
        Window win("[S_q]\r\nts=1\r\n");
        win.window->titleBar().npc_Click(4);
        win.window->layout().jian_Click();
        win.window->layout().jbi_Click();
        // The pin chosen before compact mode survives leaving it, and the size comes back as 867 x
        // 467, the normal-mode minimum from minimumSizes, not the fixture's usual 1000 x 600.
        QVERIFY(win.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(win.window->size(), QSize(867, 467));
    }

    void maximizeFillsTheWorkAreaAndRestores()
    {
        Window win;
        TitleBar &bar = win.window->titleBar();
        // Maximizing fills the screen's available geometry and shows the restore cell at x 0;
        // restoring brings back 1000 x 600 and the cell at x 69.
        bar.npc_Click(1);
        QCOMPARE(win.w().npc[1]->toolTip(), QString("还原"));
        QCOMPARE(win.window->geometry(), win.window->screen()->availableGeometry());
        QCOMPARE(win.w().npc[1]->imageX(), 0);
        bar.npc_Click(1);
        QCOMPARE(win.w().npc[1]->toolTip(), QString("最大化"));
        QCOMPARE(win.window->size(), QSize(1000, 600));
        QCOMPARE(win.w().npc[1]->imageX(), 69);
    }

    void onTopToggle()
    {
        Window win;
        TitleBar &bar = win.window->titleBar();
        // Pinning sets the on-top hint and the window must still be visible afterwards, since
        // changing window flags in Qt hides a widget until it is shown again; the pinned cell is
        // at x 42.
        bar.npc_Click(4);
        QCOMPARE(win.w().npc[4]->toolTip(), QString("取消置顶"));
        QVERIFY(win.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(win.window->isVisible());
        QCOMPARE(win.w().npc[4]->imageX(), 42);
        bar.npc_Click(4);
        QCOMPARE(win.w().npc[4]->toolTip(), QString("置顶"));
        QVERIFY(!win.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(win.w().npc[4]->imageX(), 0);
    }

    void hoverShowsTheOwnTooltipAndHoverCells_data()
    {
        // Each row gives a button's image x when idle and when hovered: the window buttons and
        // npc[5] move 1 px left, npc[4] moves from 0 to 21, and npc[3] stays at 0.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("normalX");
        QTest::addColumn<int>("hoverX");
        QTest::newRow("minimize") << 0 << 45 << 44;
        QTest::newRow("maximize") << 1 << 69 << 68;
        QTest::newRow("close") << 2 << 93 << 92;
        QTest::newRow("skins") << 3 << 0 << 0;
        QTest::newRow("on top") << 4 << 0 << 21;
        QTest::newRow("menu") << 5 << 21 << 20;
    }
    void hoverShowsTheOwnTooltipAndHoverCells()
    {
        QFETCH(int, button);
        QFETCH(int, normalX);
        QFETCH(int, hoverX);
        Window win;
        MainWidgets &w = win.w();
        TitleBar &bar = win.window->titleBar();
        QCOMPARE(w.npc[button]->image().size(), w.npc[button]->size());   // a cell, not the whole strip
        // Hovering shows P1 5 px left of the button at y 22, sized to bo_tip plus 5 x 5, with
        // bo_tip carrying the button's own tooltip text.
        bar.npc_Hover(button, true, QPoint(2, 2));
        QCOMPARE(w.npc[button]->imageX(), hoverX);
        QCOMPARE(w.npc[button]->image().size(), w.npc[button]->size());
        QVERIFY(w.P1->isVisible());
        QCOMPARE(w.bo_tip->text(), w.npc[button]->toolTip());
        QCOMPARE(w.P1->pos(), QPoint(w.npc[button]->x() - 5, 22));
        QCOMPARE(w.P1->size(), w.bo_tip->size() + QSize(5, 5));
        // Leaving with a point outside the button restores the idle cell and hides P1.
        bar.npc_Hover(button, false, QPoint(-1, -1));
        QCOMPARE(w.npc[button]->imageX(), normalX);
        QVERIFY(!w.P1->isVisible());
    }

    void closeButton_data()
    {
        // With ts=3 the close question is still due, and the answer is stored in quit: yes keeps 2
        // and hides, no stores 1 and quits; with ts=1 the stored quit decides without asking.
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("quits");
        // storedQuit is the quit value expected afterwards; non-numeric ts and quit neither ask
        // nor quit, and quit is left as written.
        QTest::addColumn<QString>("storedQuit");
        QTest::newRow("first close, yes hides") << QByteArray("[S_q]\r\nts=3\r\nquit=2\r\n") << QList<bool>{true} << true << false << "2";
        QTest::newRow("first close, no quits") << QByteArray("[S_q]\r\nts=3\r\nquit=2\r\n") << QList<bool>{false} << true << true << "1";
        QTest::newRow("asked before, hide") << QByteArray("[S_q]\r\nts=1\r\nquit=2\r\n") << QList<bool>{} << false << false << "2";
        QTest::newRow("asked before, quit") << QByteArray("[S_q]\r\nts=1\r\nquit=1\r\n") << QList<bool>{} << false << true << "1";
        QTest::newRow("garbage values hide") << QByteArray("[S_q]\r\nts=x\r\nquit=x\r\n") << QList<bool>{} << false << false << "x";
    }
    void closeButton()
    {
        QFETCH(QByteArray, config);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, asked);
        QFETCH(bool, quits);
        QFETCH(QString, storedQuit);
        Window win(config);
        // The fake dialogs take their answers from this list and record each dialog shown as title
        // and text joined by |.
        win.fake.dialogs.answers = answers;
        int quitCalls = 0;
        // setQuit replaces quitting with a counter, so a quit shows up as one call while the
        // window itself is not closed.
        win.window->titleBar().setQuit([&quitCalls] { ++quitCalls; });
        win.window->titleBar().npc_Click(2);
        QCOMPARE(win.fake.dialogs.shown.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(win.fake.dialogs.shown.first(), "提示：|" + TitleBar::CloseQuestion());
        QCOMPARE(quitCalls, quits ? 1 : 0);
        // Hiding leaves the window invisible; quitting only runs the counter, so then the window
        // stays visible.
        QCOMPARE(win.window->isVisible(), quits);
        QCOMPARE(win.setting("S_q", "quit"), storedQuit);
        // Once asked, ts becomes 1, so the next close follows the stored answer with no second
        // dialog.
        if (asked) {
            QCOMPARE(win.setting("S_q", "ts"), QString("1"));
            win.window->show();
            win.window->titleBar().npc_Click(2);
            QCOMPARE(win.fake.dialogs.shown.size(), 1);   // never asked twice
        }
    }

    // npc[8]/npc[9] and npc[11]/npc[12] work as pairs in which the current tab's button is
    // disabled and its partner enabled, with npc[8] current at start.
    void tabsAreExclusivePairs()
    {
        Window win;
        MainWidgets &w = win.w();
        TitleBar &bar = win.window->titleBar();
        QVERIFY(!w.npc[8]->isEnabled());
        QVERIFY(w.npc[9]->isEnabled());

        // The playback tab shows qvod, Pic5 and jian, hides Pic1 and loads about:blank into view
        // 2.
        bar.npc_Click(9);
        QCOMPARE(win.window->state().PlaybackTab, 1);
        QVERIFY(!w.npc[9]->isEnabled());
        QVERIFY(w.npc[8]->isEnabled());
        QVERIFY(w.qvod->isVisible());
        QVERIFY(!w.Pic1->isVisible());
        QVERIFY(w.Pic5->isVisible());
        QVERIFY(w.jian->isVisible());
        QCOMPARE(win.view(2)->loads.last(), QString("about:blank"));

        // Back on the first tab Pic1 and Pic3 return, and jian, qvod and Pic5 are hidden.
        bar.npc_Click(8);
        QCOMPARE(win.window->state().PlaybackTab, 0);
        QVERIFY(w.Pic1->isVisible());
        QVERIFY(!w.qvod->isVisible());
        QVERIFY(!w.Pic5->isVisible());
        QVERIFY(w.Pic3->isVisible());
        QVERIFY(!w.jian->isVisible());

        // npc[12] and npc[11] switch the side page between Pic4 and Pic3 and set the matching qk
        // caption.
        bar.npc_Click(12);
        QCOMPARE(w.qk->text(), QString("∴ 清空列表"));
        QVERIFY(w.Pic4->isVisible());
        QVERIFY(!w.npc[12]->isEnabled());
        bar.npc_Click(11);
        QCOMPARE(w.qk->text(), QString("∴ 清空任务"));
        QVERIFY(w.Pic3->isVisible());
        QVERIFY(!w.Pic4->isVisible());
    }

    void playbackTabPicksItsSidePage_data()
    {
        // SourceKind 2 picks Pic4 and its caption, otherwise Pic5; WebPlayMode 1 shows Pic2
        // instead of qvod. findChild looks these up by object name, so the widgets must keep those
        // names.
        QTest::addColumn<int>("sourceKind");
        QTest::addColumn<int>("webPlay");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("sidePage");
        QTest::addColumn<QString>("mainArea");
        QTest::newRow("network title") << 1 << 0 << "∴ 清空任务" << "Pic5" << "qvod";
        QTest::newRow("local file") << 2 << 0 << "∴ 清空列表" << "Pic4" << "qvod";
        QTest::newRow("web play") << 1 << 1 << "∴ 清空任务" << "Pic5" << "Pic2";
    }
    void playbackTabPicksItsSidePage()
    {
        QFETCH(int, sourceKind);
        QFETCH(int, webPlay);
        QFETCH(QString, caption);
        QFETCH(QString, sidePage);
        QFETCH(QString, mainArea);
        Window win;
        win.window->state().SourceKind = sourceKind;
        win.window->state().WebPlayMode = webPlay;
        win.window->titleBar().npc_Click(9);
        QCOMPARE(win.w().qk->text(), caption);
        QVERIFY(win.window->findChild<QWidget *>(sidePage)->isVisible());
        QVERIFY(win.window->findChild<QWidget *>(mainArea)->isVisible());
    }

    void skinChosenAtRunTimeIsStored()
    {
        // Num=7 is kept in the settings as written at start, and zz still gets the colour checked
        // next.
        Window win("[Skin]\r\nNum=7\r\n[S_q]\r\nts=1\r\n");
        QCOMPARE(win.setting("Skin", "Num"), QString("7"));
        QCOMPARE(win.w().zz->palette().color(QPalette::Window), QColor(201, 235, 167));
        // Picking a skin stores its number and recolours zz, L1 and bo_foot; picking the same skin
        // again leaves 2 stored.
        win.window->menus().red->trigger();
        QCOMPARE(win.setting("Skin", "Num"), QString("2"));
        QCOMPARE(win.w().zz->palette().color(QPalette::Window), QColor(255, 228, 202));
        QCOMPARE(win.w().L1->palette().color(QPalette::Window), QColor(248, 167, 31));
        QCOMPARE(win.w().bo_foot->palette().color(QPalette::Window), QColor(255, 228, 202));
        win.window->menus().red->trigger();
        QCOMPARE(win.setting("Skin", "Num"), QString("2"));
    }

    void menusHaveTheirItemsInOrder()
    {
        Window win;
        // captions lists the action texts with "-" for separators, so item order and separator
        // places are compared together.
        auto captions = [](QMenu *menu) {
            QStringList out;
            for (QAction *action : menu->actions())
                out << (action->isSeparator() ? "-" : action->text());
            return out;
        };
        PopupMenus &m = win.window->menus();
        QCOMPARE(captions(m.myMenu), QStringList({"后退", "前进", "刷新", "-", "复制", "粘贴", "主页"}));
        QCOMPARE(captions(m.r_m), QStringList({"软件设置", "关于我们", "-", "帮助提示", "升级检测", "-", "退出软件"}));
        QCOMPARE(captions(m.guan), QStringList({"开启播放完自动关机", "取消播放完自动关机"}));
        QCOMPARE(captions(m.pifu), QStringList({"绿竹青青", "海洋之心", "红梅迎风", "紫影梦幻"}));
        QCOMPARE(captions(m.webc), QStringList({"播放选定", "删除任务", "-", "删除已下载文件"}));
        QCOMPARE(captions(m.c_fie), QStringList({"删除任务列表", "管理下载文件"}));

        // The three triggers together must leave exactly back and then refresh in the portal's
        // call log and end with a load of the service base address.
        m.ht->trigger();
        m.sx->trigger();
        m.zy->trigger();
        FakeWebView *portal = win.view(1);
        QCOMPARE(portal->calls, QStringList({"back", "refresh"}));
        QCOMPARE(portal->loads.last(), ServiceBaseUrl());
    }

    void shutdownArmingMarksTheTransportButton()
    {
        Window win;
        PopupMenus &m = win.window->menus();
        // quxiao starts checked and the two actions exclude each other: triggering kaiqi twice
        // keeps it checked instead of toggling it off, and bo_but[6]'s tooltip follows whichever
        // is checked.
        QVERIFY(m.quxiao->isChecked());
        m.kaiqi->trigger();
        m.kaiqi->trigger();
        QCOMPARE(win.w().bo_but[6]->toolTip(), WindowTexts::ShutdownArmed());
        QVERIFY(m.kaiqi->isChecked());
        QVERIFY(!m.quxiao->isChecked());
        m.quxiao->trigger();
        QCOMPARE(win.w().bo_but[6]->toolTip(), WindowTexts::ShutdownOff());
        QVERIFY(!m.kaiqi->isChecked());
        QVERIFY(m.quxiao->isChecked());
    }

    void sizingBandZones_data()
    {
        // On the left x 3 is still an edge and x 4 is inside; on the right x 97 = W - 3 is an edge
        // and x 96 = W - 4 is inside; on the bottom y 77 = H - 3 is an edge.
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("edges");
        QTest::addColumn<int>("cursor");
        const QSize size(100, 80);
        Q_UNUSED(size);
        QTest::newRow("x=3 is left") << QPoint(3, 40) << int(Qt::LeftEdge) << int(Qt::SizeHorCursor);
        QTest::newRow("x=4 is inside") << QPoint(4, 40) << 0 << int(Qt::ArrowCursor);
        QTest::newRow("x=W-3 is right") << QPoint(97, 40) << int(Qt::RightEdge) << int(Qt::SizeHorCursor);
        QTest::newRow("x=W-4 is inside") << QPoint(96, 40) << 0 << int(Qt::ArrowCursor);
        QTest::newRow("top") << QPoint(50, 0) << int(Qt::TopEdge) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom y=H-3") << QPoint(50, 77) << int(Qt::BottomEdge) << int(Qt::SizeVerCursor);
        // Corners combine two edges; top-left and bottom-right get the forward diagonal cursor,
        // bottom-left and top-right the backward one.
        QTest::newRow("top-left") << QPoint(3, 3) << int(Qt::TopEdge | Qt::LeftEdge) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-left") << QPoint(0, 79) << int(Qt::BottomEdge | Qt::LeftEdge) << int(Qt::SizeBDiagCursor);
        QTest::newRow("top-right") << QPoint(99, 2) << int(Qt::TopEdge | Qt::RightEdge) << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom-right") << QPoint(99, 79) << int(Qt::BottomEdge | Qt::RightEdge) << int(Qt::SizeFDiagCursor);
    }
    void sizingBandZones()
    {
        QFETCH(QPoint, pos);
        QFETCH(int, edges);
        QFETCH(int, cursor);
        // EdgesAt and CursorFor are static, so the zones are checked against a bare 100 x 80 size
        // without a window.
        const Qt::Edges found = BorderlessFrame::EdgesAt(pos, QSize(100, 80));
        QCOMPARE(int(found), edges);
        QCOMPARE(int(BorderlessFrame::CursorFor(found)), cursor);
    }

    void hoverOverTheBandSetsTheCursor()
    {
        Window win;
        // A move with no button held at x 2 sets the horizontal sizing cursor without starting a
        // drag; at (500, 30) the cursor returns to the arrow and dragging() reports true.
        win.window->frame().surfaceMoved(QPoint(2, 300), Qt::NoButton);
        QCOMPARE(win.window->cursor().shape(), Qt::SizeHorCursor);
        QVERIFY(!win.window->frame().dragging());
        win.window->frame().surfaceMoved(QPoint(500, 30), Qt::NoButton);
        QCOMPARE(win.window->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(win.window->frame().dragging());
    }

    void rememberedUserIsShownAfterStart()
    {
        // The remembered name has 20 characters; once timer3 has stopped, denglu[0] shows it cut
        // to its first 8 characters and denglu[1] is hidden.
        Window win(QByteArray("[User]\r\nu_name=") + QString(20, QChar(0x5927)).toUtf8() + "\r\n");
        QTRY_VERIFY(!win.window->timer3().isActive());
        QCOMPARE(win.w().denglu[0]->text(), QString(8, QChar(0x5927)));
        QVERIFY(!win.w().denglu[1]->isVisible());
        // Olive, as dark as its panel needs to read.
        const QColor name = win.w().denglu[0]->palette().color(QPalette::WindowText);
        // The name colour must be exactly what ReadableColour gives for u_k's background, and must
        // still reach a 4.5 to 1 contrast ratio against it.
        QCOMPARE(name, ReadableColour(QColor(128, 128, 0), win.w().u_k->palette().color(QPalette::Window)));
        QVERIFY(ContrastRatio(name, win.w().u_k->palette().color(QPalette::Window)) >= 4.5);
    }

    void quittingKeepsThePositionOfWhatPlays()
    {
        Window win;
        // Records in date.dat are |-separated with the key first; quitting must change only the
        // last field of the record whose key matches ItemKey, here from 0 to the current position
        // 42.
        win.home.write("date.dat", "12|t|e|u|1|5|0\r\n");
        win.fake.player.last->media = "http://h/qvod/a.mp4";
        win.window->state().ItemKey = "12";
        win.window->state().SourceKind = 1;
        win.window->state().CurrentPosition = 42;
        // Triggering qsoft writes the position and leaves the window hidden.
        win.window->menus().qsoft->trigger();
        QCOMPARE(win.home.read("date.dat"), QByteArray("12|t|e|u|1|5|42\r\n"));
        QVERIFY(!win.window->isVisible());
    }

    void placeAndVolumeSurviveARestart()
    {
        // The first window lives in an inner scope, so it is destroyed before the second one
        // starts from the same config bytes.
        QByteArray config;
        {
            Window win;
            win.window->move(140, 90);
            win.player->setVolume(35);
            const QByteArray before = win.home.read("config.ini");
            win.window->menus().qsoft->trigger();
            config = win.home.read("config.ini");
            // Position and volume are written as x, y and volume in a Desktop section.
            QCOMPARE(win.setting("Desktop", "x"), QString("140"));
            QCOMPARE(win.setting("Desktop", "y"), QString("90"));
            QCOMPARE(win.setting("Desktop", "volume"), QString("35"));
            // Every line that was there stays as it was; only the own section is added.
            for (const QByteArray &line : before.split('\n'))
                QVERIFY2(config.contains(line), line.constData());
        }
        // A window built from the saved config takes back the same position and volume.
        Window again(config);
        QCOMPARE(again.window->pos(), QPoint(140, 90));
        QCOMPARE(again.player->volume(), 35);
    }

    void aRememberedPlaceOffTheScreenOrBrokenIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<int>("volume");
        // Rows with placed false expect the position of a window built without a Desktop section;
        // a volume of -1 expects that window's volume, while 250 and -5 are clamped to 100 and 0.
        QTest::newRow("on the screen") << QByteArray("x=300\r\ny=200\r\nvolume=60") << true << 60;
        // x -200 is accepted because the title band stays on the screen, whereas y -400 puts the
        // band above it and is rejected.
        QTest::newRow("left part off, title band seen") << QByteArray("x=-200\r\ny=10\r\nvolume=0") << true << 0;
        QTest::newRow("beyond the right edge") << QByteArray("x=5000\r\ny=200\r\nvolume=250") << false << 100;
        QTest::newRow("title band above the screen") << QByteArray("x=300\r\ny=-400\r\nvolume=-5") << false << 0;
        QTest::newRow("not numbers") << QByteArray("x=abc\r\ny=\r\nvolume=loud") << false << -1;
    }

    void aRememberedPlaceOffTheScreenOrBrokenIsIgnored()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(bool, placed);
        QFETCH(int, volume);
        // Both windows share these base settings, so plain shows where and how loud a window
        // starts when no Desktop section is given.
        const QByteArray usual = "[S_q]\r\nts=1\r\nquit=2\r\ns_size=2\r\nh_w=15000\r\nh_h=9000\r\n";
        Window plain(usual);
        Window win(usual + "[Desktop]\r\n" + desktop + "\r\n");
        const QString x = win.setting("Desktop", "x"), y = win.setting("Desktop", "y");
        if (placed)
            QCOMPARE(win.window->pos(), QPoint(x.toInt(), y.toInt()));
        else
            QCOMPARE(win.window->pos(), plain.window->pos());
        QCOMPARE(win.player->volume(), volume < 0 ? plain.player->volume() : volume);
    }

    void desktopCloseRequestActsAsTheCloseButton()
    {
        // close() returns false because the close is refused, the window is hidden, and quit stays
        // 2.
        Window win;   // the question was asked before, the window hides to the notification area
        QVERIFY(!win.window->close());
        QVERIFY(!win.window->isVisible());
        QCOMPARE(win.setting("S_q", "quit"), QString("2"));
    }

    void notificationIcon()
    {
        Window win;
        // The tray icon is shown at start with tooltip Zorbidud and r_m as its menu.
        QVERIFY(win.fake.tray.shown);
        QCOMPARE(win.fake.tray.tooltip, QString("Zorbidud"));
        QCOMPARE(win.fake.tray.menu, win.window->menus().r_m);
        // A tray click shows a hidden window, hides a visible one and restores a minimized one;
        // ttt_v removes the icon.
        win.window->hide();
        win.fake.tray.click();
        QVERIFY(win.window->isVisible());
        win.fake.tray.click();
        QVERIFY(!win.window->isVisible());
        win.window->showMinimized();
        win.fake.tray.click();
        QVERIFY(win.window->isVisible());
        QVERIFY(!win.window->isMinimized());
        win.window->ttt_v();
        QVERIFY(!win.fake.tray.shown);
    }

    void userBoxButtonsOpenTheUsersPages_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("page");
        // The id from Name=4711 goes into the page addresses, u_name is added only when denglu[0]
        // has text, and the home button opens ?31.
        QTest::newRow("home") << 0 << "" << "?31";
        QTest::newRow("own page, nobody logged in") << 1 << "" << "book/index.asp?user=4711";
        QTest::newRow("own page, logged in") << 1 << "bob" << "book/index.asp?user=4711&u_name=bob";
        QTest::newRow("publishing page") << 2 << "bob" << "book/fabu.asp?user=4711&u_name=bob";
    }
    void userBoxButtonsOpenTheUsersPages()
    {
        QFETCH(int, button);
        QFETCH(QString, user);
        QFETCH(QString, page);
        Window win("[User]\r\nName=4711\r\n[S_q]\r\nts=1\r\n");
        if (!user.isEmpty())
            win.w().denglu[0]->setText(user);
        // The playback tab is opened first to show that zhu_Click switches back to tab 0.
        win.window->titleBar().npc_Click(9);
        win.window->zhu_Click(button);
        QCOMPARE(win.view(1)->loads.last(), ServiceBaseUrl() + page);
        QCOMPARE(win.window->state().PlaybackTab, 0);
    }

    void musicBoxOpensFromTheTitleBandAndFollowsTheSkin()
    {
        Window win;
        // i_pp_Click(0) opens the music box and hides the main window; the box's own view loads
        // music.html.
        win.window->i_pp_Click(0);
        QPointer<MusicBox> box = win.window->musicBox();
        QVERIFY(box && box->isVisible());
        QVERIFY(!win.window->isVisible());
        QCOMPARE(win.fake.webViews.view("Web1")->loads.last(), ServiceBaseUrl() + "js/music.html");  // the box's own view
        // A skin change recolours the open box, seen at pixel (3, 200).
        const QImage before = box->grab().toImage();
        win.window->menus().red->trigger();
        QVERIFY(before.pixelColor(3, 200) != box->grab().toImage().pixelColor(3, 200));
        // The box's npc_Click(0) brings the main window back, and opening it again reuses the same
        // box.
        box->npc_Click(0);
        QVERIFY(win.window->isVisible());
        win.window->i_pp_Click(0);
        QCOMPARE(win.window->musicBox(), box.data());
        // ttt_v destroys the box later, so the QPointer is polled until it becomes null.
        win.window->ttt_v();
        QTRY_VERIFY(box.isNull());
    }

    void userBoxLabelsOpenTheLoginWindow()
    {
        Window win;
        // With the window pinned, opening the login window keeps the pin; denglu_Click(1) shows
        // the registration panel, and denglu_Click(0) reuses the same login window with its login
        // panel.
        win.window->titleBar().npc_Click(4);
        win.window->denglu_Click(1);
        LoginWindow *users = win.window->loginWindow();
        QVERIFY(users && users->isVisible());
        QVERIFY(users->registrationPanel()->isVisible());
        QVERIFY(win.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        win.window->denglu_Click(0);
        QCOMPARE(win.window->loginWindow(), users);
        QVERIFY(users->loginPanel()->isVisible());
        // Closing the login window clears the reference only after the event loop runs; once
        // denglu[0] holds a name, clicking it opens no login window.
        users->close();
        QTRY_VERIFY(!win.window->loginWindow());
        win.w().denglu[0]->setText("bob");
        win.window->denglu_Click(0);
        QVERIFY(!win.window->loginWindow());
    }

    void gamesPictureShowsItsNotice()
    {
        Window win;
        win.window->i_pp_Click(1);
        // The notice is one dialog titled Zorbidud.
        QCOMPARE(win.fake.dialogs.shown, QStringList{"Zorbidud|游戏功能暂未推出。"});
    }

    void namedTextsReadInEverySkinAndTheUserBoxToggleKeepsItsGlyph()
    {
        Window win(QByteArray("[User]\r\nu_name=pinkreader\r\n"));
        MainWidgets &w = win.w();
        QTRY_VERIFY(!win.window->timer3().isActive());
        // Skin 3 comes first and last, so it is checked both as applied at start and after changes
        // at run time; npc[12] sets qk to the caption whose contrast is measured.
        for (int skin : {3, 0, 1, 2, 3}) {
            win.window->skins().p_p(skin);
            win.window->titleBar().npc_Click(12);   // "∴ 清空列表"
            for (QLabel *label : {w.denglu[0], w.qk}) {
                const double contrast = ContrastRatio(label->palette().color(QPalette::WindowText), BackgroundBehind(label));
                QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1 in skin %2: %3").arg(label->text()).arg(skin).arg(contrast)));
            }
            // After a skin change at run time the toggle shows its whole 10 x 10 state glyph.
            QCOMPARE(w.npc[7]->imageX(), 30);
            QCOMPARE(w.npc[7]->image().size(), QSize(10, 10));
        }
    }
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"
