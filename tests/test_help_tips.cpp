// The help tips window: its six pages in turn, and how the main menu opens it.
#include "MainWindowFixture.h"
#include "aux_windows/HelpTips.h"
#include "shell/PopupMenus.h"

#include <QAction>
#include <QDir>
#include <QLabel>

class TestHelpTips : public QObject
{
    Q_OBJECT
private slots:
    // The tips are opened through the help menu action, not by a direct call.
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
        // The picture must be shown with an image loaded.
        QVERIFY(picture && picture->isVisible() && !picture->pixmap().isNull());
        const QList<QLabel *> labels = tips->page(0)->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            // The text before the picture must end to its left, and the text after must start to
            // its right.
            if (label->text() == QStringLiteral("点击播放器下方的"))
                QVERIFY(label->geometry().right() < picture->x());
            if (label->text() == QStringLiteral("打开本地电脑上的文件就可以播放"))
                QVERIFY(label->x() > picture->geometry().right());
        }
        // There are six presses on six pages, so the last press wraps back to the first page.
        for (int press = 1; press <= 6; ++press) {
            tips->next_Click();
            // For example, press 5 shows page 5, labelled "6", and press 6 shows page 0, labelled
            // "1".
            const int shown = press % 6;
            QCOMPARE(tips->counter(), shown);
            QCOMPARE(tips->numberText(), QString::number(shown + 1));
            // Exactly one page is visible at a time: the one the counter names.
            for (int page = 0; page < 6; ++page)
                QCOMPARE(tips->page(page)->isVisible(), page == shown);
        }
    }

    // The fifth tip names the folder the downloads go to on this system, not a Windows drive.
    void theFifthTipNamesTheRealDownloadFolder_data()
    {
        QTest::addColumn<QByteArray>("engineSettings");
        QTest::addColumn<QString>("folder");
        // The folder is taken from the Defaultsavepath attribute as written, trailing slash
        // included.
        QTest::newRow("named by the engine") << QByteArray("<QvodPlayer>\r\n<General Defaultsavepath=\"/srv/films/下载/\"/>\r\n</QvodPlayer>\r\n")
                                             << QStringLiteral("/srv/films/下载/");
        // With no engine settings, the Media folder under the home directory is used.
        QTest::newRow("no engine settings") << QByteArray() << QDir::homePath() + QStringLiteral("/Media/");
    }
    void theFifthTipNamesTheRealDownloadFolder()
    {
        QFETCH(QByteArray, engineSettings);
        QFETCH(QString, folder);
        MainWindowFixture f;
        if (!engineSettings.isEmpty()) {
            // The settings file is written before the tips window is opened.
            QVERIFY(QDir(f.home.path()).mkpath("player"));
            f.home.write("player/QvodPlayer.xml", engineSettings);
        }
        f.window->OpenHelpTips();
        HelpTips *tips = f.window->helpTips();
        QStringList texts;
        // Page index 4 is the fifth tip.
        for (const QLabel *label : tips->page(4)->findChildren<QLabel *>())
            texts << label->text();
        // If the check fails, every label text is printed.
        QVERIFY2(texts.contains(QStringLiteral("快播是边看边下的方式，下载的影片文件一般保存在") + folder), qPrintable(texts.join(u'\n')));
        QVERIFY(!texts.join(u'\n').contains(QStringLiteral("C:\\")));
    }

    void reopeningStartsAtTheFirstTip()
    {
        MainWindowFixture f;
        f.window->OpenHelpTips();
        for (int i = 0; i < 3; ++i)
            f.window->helpTips()->next_Click();
        QCOMPARE(f.window->helpTips()->numberText(), QString("4"));
        f.window->helpTips()->close();
        // The check is repeated while events are processed until the window is gone.
        QTRY_VERIFY(!f.window->helpTips());
        f.window->OpenHelpTips();
        // Reopening starts again at tip 1, not at the tip shown when the window closed.
        QCOMPARE(f.window->helpTips()->numberText(), QString("1"));
    }
};

QTEST_MAIN(TestHelpTips)
#include "test_help_tips.moc"
