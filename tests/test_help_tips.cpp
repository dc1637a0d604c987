// The help tips window: its six pages in turn, and how the main menu opens it.
#include "MainWindowFixture.h"
#include "aux_windows/HelpTips.h"
#include "shell/PopupMenus.h"

#include <QAction>

class TestHelpTips : public QObject
{
    Q_OBJECT
private slots:
    void nextCyclesThroughTheSixTips()
    {
        MainWindowFixture f;
        f.window->menus().help->trigger();
        HelpTips *tips = f.window->helpTips();
        QVERIFY(tips && tips->isVisible());
        QCOMPARE(tips->windowTitle(), QString("帮助提示"));
        QCOMPARE(tips->numberText(), QString("1"));
        for (int press = 1; press <= 6; ++press) {
            tips->next_Click();
            const int shown = press % 6;
            QCOMPARE(tips->counter(), shown);
            QCOMPARE(tips->numberText(), QString::number(shown + 1));
            for (int page = 0; page < 6; ++page)
                QCOMPARE(tips->page(page)->isVisible(), page == shown);
        }
    }

    void reopeningStartsAtTheFirstTip()
    {
        MainWindowFixture f;
        f.window->OpenHelpTips();
        for (int i = 0; i < 3; ++i)
            f.window->helpTips()->next_Click();
        QCOMPARE(f.window->helpTips()->numberText(), QString("4"));
        f.window->helpTips()->close();
        QTRY_VERIFY(!f.window->helpTips());
        f.window->OpenHelpTips();
        QCOMPARE(f.window->helpTips()->numberText(), QString("1"));
    }
};

QTEST_MAIN(TestHelpTips)
#include "test_help_tips.moc"
