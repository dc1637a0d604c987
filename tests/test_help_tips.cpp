// The help tips window: its six pages in turn, and how the main menu opens it.
#include "MainWindowFixture.h"
#include "aux_windows/HelpTips.h"
#include "shell/PopupMenus.h"

#include <QAction>
#include <QLabel>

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
        // The first tip shows the open-file button it speaks of, between the two halves of its line.
        auto *picture = tips->page(0)->findChild<QLabel *>("openFilePicture");
        QVERIFY(picture && picture->isVisible() && !picture->pixmap().isNull());
        const QList<QLabel *> labels = tips->page(0)->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (label->text() == QStringLiteral("点击播放器下方的"))
                QVERIFY(label->geometry().right() < picture->x());
            if (label->text() == QStringLiteral("打开本地电脑上的文件就可以播放"))
                QVERIFY(label->x() > picture->geometry().right());
        }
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
