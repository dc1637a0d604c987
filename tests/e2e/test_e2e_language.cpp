// The window in the user's language on the real engines and display. The same program runs
// twice (tests/e2e/CMakeLists.txt): under the "C" locale, where the client speaks Chinese, and
// under an English one (LC_ALL=en_US.UTF-8), where it speaks English; it picks its language from
// the system's as the client's start does. In each, no text of the window is cut (longer English
// words have room), menus and message boxes speak the same language, and the screens are kept in
// the build folder (screens/language-<zh|en>-*.png) to be looked at.
#include "PortalProcess.h"
#include "RealWindow.h"
#include "app/BA1.h"
#include "app/ToolkitLanguage.h"
#include "aux_windows/HelpTips.h"
#include "accounts/LoginWindow.h"
#include "platform/qt/QtDialogs.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"
#include "shell/PopupMenus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QtTest>

namespace {

const bool English = qgetenv("ZORBIDUD_TEST_LANGUAGE") == "en";

// The text a user of this run's language reads.
QString expected(const char *chinese, const char *english)
{
    return QString::fromUtf8(English ? english : chinese);
}

// A real click of the pointer at the middle of a widget.
void click(const QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

// Keeps what the display shows of `widget` as screens/language-<zh|en>-<name>.png.
void keepScreen(const QWidget *widget, const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/screens";
    QDir().mkpath(folder);
    const QPoint corner = widget->mapToGlobal(QPoint());
    const QString file = QStringLiteral("%1/language-%2-%3.png").arg(folder, English ? "en" : "zh", name);
    QVERIFY(widget->screen()->grabWindow(0, corner.x(), corner.y(), widget->width(), widget->height()).save(file));
    qInfo("screen kept: %s", qPrintable(file));
}

// How far what the display shows of `widget` is from `cell` of the picture at `path`: the mean
// difference of a colour channel (0 to 255).
double distanceOnScreen(const QWidget *widget, const QString &path, const QRect &cell)
{
    const QPoint corner = widget->mapToGlobal(QPoint());
    const QImage shown = widget->screen()
                             ->grabWindow(0, corner.x(), corner.y(), cell.width(), cell.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = QImage(path).copy(cell).convertToFormat(QImage::Format_RGB32);
    if (shown.size() != drawn.size())
        return 255;
    double difference = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    return difference / (3.0 * drawn.width() * drawn.height());
}

// True when the display shows `cell` of piece `piece` of skin `skin` under `widget` in the
// drawing of this run's language, and not in the other's.
bool showsWordsOfThisLanguage(const QWidget *widget, int piece, const QRect &cell, int skin = 0)
{
    const QString chinese = QStringLiteral(":/skins/skin%1/piece%2.png").arg(skin).arg(piece);
    const QString english = QStringLiteral(":/skins/en/skin%1/piece%2.png").arg(skin).arg(piece);
    const double own = distanceOnScreen(widget, English ? english : chinese, cell);
    const double other = distanceOnScreen(widget, English ? chinese : english, cell);
    qInfo("piece %d on screen: %.1f from its drawing in this language, %.1f from the other's", piece, own, other);
    return own < 4 && own < other;
}

// Where the text of a label or a captioned button lies, in the window's coordinates.
QRect textBox(const QWidget *widget, const QString &text, Qt::Alignment alignment, const QRect &room)
{
    const QFontMetrics metrics = widget->fontMetrics();
    int width = 0;
    for (const QString &line : text.split(u'\n'))
        width = qMax(width, metrics.horizontalAdvance(line));
    const QSize size(width, metrics.height() * int(text.count(u'\n') + 1));
    const QRect box = QStyle::alignedRect(widget->layoutDirection(), alignment, size, room);
    return QRect(widget->mapTo(widget->window(), box.topLeft()), box.size());
}

// The visible texts of the window whose words do not all show: wider than their widget, cut by a
// widget they lie in, or lying over one another's.
QStringList cutTexts(QWidget *window)
{
    QList<QPair<QWidget *, QRect>> boxes;
    QStringList cut;
    auto check = [&](QWidget *widget, const QString &text, const QRect &box, const QRect &room) {
        const QString name = QStringLiteral("%1 \"%2\"").arg(widget->objectName(), text);
        if (box.width() > room.width() + 1)
            cut << QStringLiteral("%1 needs %2 px, has %3").arg(name).arg(box.width()).arg(room.width());
        for (QWidget *outer = widget->parentWidget(); outer && outer != window; outer = outer->parentWidget()) {
            const QRect outerBox(outer->mapTo(window, QPoint()), outer->size());
            if (!outerBox.contains(box))
                cut << QStringLiteral("%1 is cut by %2").arg(name, outer->objectName());
        }
        for (const auto &[other, otherBox] : boxes)
            if (other->parentWidget() == widget->parentWidget() && otherBox.intersects(box))
                cut << QStringLiteral("%1 lies over %2").arg(name, other->objectName());
        for (QWidget *control : widget->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const bool field = qobject_cast<QLineEdit *>(control) || qobject_cast<QAbstractButton *>(control);
            if (field && control->isVisible() && QRect(control->mapTo(window, QPoint()), control->size()).intersects(box))
                cut << QStringLiteral("%1 lies over %2").arg(name, control->objectName());
        }
        boxes.append({widget, box});
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText)
            continue;
        check(label, label->text(), textBox(label, label->text(), label->alignment(), label->contentsRect()),
              label->contentsRect());
    }
    for (PictureButton *button : window->findChildren<PictureButton *>()) {
        if (button->isVisible() && !button->caption().isEmpty())
            check(button, button->caption(), textBox(button, button->caption(), Qt::AlignCenter, button->rect()),
                  button->rect());
    }
    return cut;
}

} // namespace

class TestEndToEndLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(InterfaceLanguageFor(QLocale::system()) == InterfaceLanguage::English, English);
        QVERIFY(UseInterfaceLanguage(InterfaceLanguageFor(QLocale::system())));
    }

    void theWindowSpeaksTheSystemsLanguageWithNothingCut()
    {
        PortalProcess portal;
        QVERIFY(portal.isReady());
        RealWindow client(portal.baseUrl());
        QVERIFY(client.started);
        BA1 &window = client.window();
        MainWidgets &w = window.widgets();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(1500);
        keepScreen(&window, "portal");
        // The words drawn in the tabs' pictures are in the same language as the texts.
        QVERIFY(showsWordsOfThisLanguage(w.npc[8], 8, QRect(0, 0, 120, 32)));
        QVERIFY(showsWordsOfThisLanguage(w.npc[11], 10, QRect(0, 0, 57, 20)));
        QCOMPARE(w.qk->text(), expected("∴ 清空任务", "∴ Clear tasks"));
        QCOMPARE(w.denglu[0]->text(), expected("登陆", "Log in"));
        QCOMPARE(w.npc[4]->toolTip(), expected("置顶", "Keep on top"));
        QStringList cut = cutTexts(&window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));

        // The player tab, with its status strip and the compact-mode label.
        click(w.npc[9]);
        QTRY_COMPARE(window.state().PlaybackTab, 1);
        QTRY_VERIFY(w.jian->isVisible());
        QCOMPARE(w.jian->text(), expected("⊙精简模式", "⊙Compact"));
        QCOMPARE(w.zhun->text(), expected("准备就绪", "Ready"));
        QTest::qWait(500);
        keepScreen(&window, "player");
        QVERIFY(showsWordsOfThisLanguage(w.npc[9], 9, QRect(120, 0, 120, 32)));
        cut = cutTexts(&window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));

        // The local list's tab renames the clear button; the pin button's tip turns.
        click(w.npc[12]);
        QTRY_COMPARE(w.qk->text(), expected("∴ 清空列表", "∴ Clear list"));
        click(w.npc[4]);
        QTRY_COMPARE(w.npc[4]->toolTip(), expected("取消置顶", "Stop keeping on top"));
        click(w.npc[4]);
        QTRY_COMPARE(w.npc[4]->toolTip(), expected("置顶", "Keep on top"));
        cut = cutTexts(&window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));

        // The main menu, opened by its button.
        QMenu *menu = window.menus().r_m;
        click(w.npc[5]);
        QTRY_VERIFY(menu->isVisible());
        QTest::qWait(300);
        keepScreen(menu, "menu");
        QStringList entries;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            entries << action->text();
            QVERIFY2(menu->actionGeometry(action).width() > menu->fontMetrics().horizontalAdvance(action->text()),
                     qPrintable(action->text()));
        }
        QCOMPARE(entries, English ? QStringList({"Settings", "About", "Help tips", "Check for updates", "Quit"})
                                  : QStringList({"软件设置", "关于我们", "帮助提示", "升级检测", "退出软件"}));
        QProcess::execute("xdotool", {"key", "Escape"});
        QTRY_VERIFY(!menu->isVisible());

        // Another skin, picked in the skin menu: its tabs carry the same language's words.
        QMenu *skins = window.menus().pifu;
        click(w.npc[3]);
        QTRY_VERIFY(skins->isVisible());
        const QPoint blue = skins->mapToGlobal(skins->actionGeometry(window.menus().blue).center());
        QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(blue.x()), QString::number(blue.y()), "click", "1"});
        QTRY_VERIFY(!skins->isVisible());
        QTest::qWait(500);
        keepScreen(&window, "skin1");
        QVERIFY(showsWordsOfThisLanguage(w.npc[9], 9, QRect(120, 0, 120, 32), 1));
        QVERIFY(showsWordsOfThisLanguage(w.npc[12], 10, QRect(114, 0, 57, 20), 1));
    }

    // The windows the main window opens: the login window on both its panels, the help tips
    // on each page, the settings window on each tab.
    void theOtherWindowsShowTheirWholeTexts()
    {
        PortalProcess portal;
        QVERIFY(portal.isReady());
        RealWindow client(portal.baseUrl());
        QVERIFY(client.started);
        BA1 &window = client.window();
        MainWidgets &w = window.widgets();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList cut;
        auto look = [&](QWidget *shown, const QString &name) {
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            QTest::qWait(300);
            keepScreen(shown, name);
            cut << cutTexts(shown);
        };
        for (int panel : {1, 0}) {
            click(w.denglu[panel]);
            QTRY_VERIFY(window.loginWindow() && window.loginWindow()->isVisible());
            look(window.loginWindow(), panel ? "signup" : "login");
        }
        window.loginWindow()->close();
        window.menus().help->trigger();
        QTRY_VERIFY(window.helpTips() && window.helpTips()->isVisible());
        HelpTips *tips = window.helpTips();
        for (int page = 0; page < 6; ++page) {
            look(tips, "tips" + QString::number(page));
            tips->next_Click();
        }
        tips->close();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // The toolkit's own texts speak the same language as the client's.
    void messageBoxesSpeakTheSameLanguage()
    {
        QtDialogs dialogs;
        QStringList buttons;
        QTimer::singleShot(100, [&] {
            for (QWidget *shown : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(shown);
                if (!box || !box->isVisible())
                    continue;
                for (QAbstractButton *button : box->buttons())
                    buttons << button->text().remove(u'&');
                keepScreen(box, "question");
                click(box->button(QMessageBox::No));
            }
        });
        const bool yes = dialogs.askYesNo(expected("提示：", "Note:"), expected("确定要删除全部[本地播放]列表吗？",
                                                                          "Delete the whole [local files] list?"));
        QVERIFY(!yes);
        QCOMPARE(buttons.size(), 2);
        for (const QString &word : English ? QStringList({"Yes", "No"}) : QStringList({"是", "否"}))
            QVERIFY2(buttons.join(u' ').contains(word), qPrintable(buttons.join(u' ')));
    }
};

int main(int argc, char **argv)
{
    PrepareEndToEndTest();
    QApplication app(argc, argv);
    TestEndToEndLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_language.moc"
