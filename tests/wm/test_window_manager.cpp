// The main window and the windows it opens under a real window manager (openbox), driven
// by the real pointer: dragging and resizing by the frame, what does not drag, owned
// windows over a pinned main window, the settings boxes, and the window within the screen
// at any scale.
#include "MainWindowFixture.h"
#include "WmKit.h"
#include "app/BA1.h"
#include "app/ToolkitLanguage.h"
#include "platform/qt/QtDialogs.h"
#include "shell/BorderlessFrame.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"
#include "shell/Skins.h"
#include "shell/TitleBar.h"
#include "shell/WindowFront.h"
#include "platform/PlayerControl.h"
#include "accounts/LoginWindow.h"
#include "aux_windows/HelpTips.h"
#include "settings_dialog/BA3.h"
#include "shell/PopupMenus.h"
#include "shell/ReadableText.h"
#include "aux_windows/MusicBox.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTimer>
#include <QCheckBox>
#include <QMenu>
#include <functional>
#include <utility>

#include <QApplication>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>

using namespace WmKit;

namespace {

// A main window on the platform doubles, shown at a known place.
struct ShownWindow : MainWindowFixture {
    ShownWindow()
    {
        window->move(40, 30);
        QTRY_COMPARE(window->pos(), QPoint(40, 30));
        QTest::qWait(100);
    }
};

// Moves the pointer on without a button and says whether the window stayed where it was.
bool staysWhenThePointerMovesOn(QWidget *window, const QPoint &from)
{
    const QRect before = window->geometry();
    movePointer(from + QPoint(90, 70));
    movePointer(from + QPoint(140, 110));
    QTest::qWait(300);
    return window->geometry() == before;
}

// Calls back on each move with the left button held that reaches a window.
struct HeldMoves : QObject {
    HeldMoves(QWidget *window, std::function<void()> callback) : m_window(window), m_callback(std::move(callback))
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::MouseMove
            && (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton))
            m_callback();
        return false;
    }
    QWidget *m_window;
    std::function<void()> m_callback;
};

// The first shown window of a kind, waited for up to 5 s while events go on; none when none came.
template<typename Kind>
Kind *shownWindowOfKind()
{
    for (int i = 0; i < 200; ++i) {
        QTest::qWait(25);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *candidate = qobject_cast<Kind *>(top); candidate && candidate->isVisible())
                return candidate;
    }
    return nullptr;
}

} // namespace

class TestWindowManager : public QObject
{
    Q_OBJECT
private slots:
    void dragByTheTitleBandEndsWithTheButton()
    {
        ShownWindow win;
        BA1 *window = win.window.get();
        MoveRequests requests;
        QVERIFY(requests.watching());
        QPoint start = window->pos();
        QPoint grip = screenPoint(window, QPoint(200, 12));
        drag(grip, grip + QPoint(60, 40), 4);
        // The window manager moves the window along from the first move on: one press asks
        // it for one move, however many moves the toolkit reports with the button held.
        QTRY_VERIFY2(window->pos().x() >= start.x() + 20 && window->pos().y() >= start.y() + 15, qPrintable(QStringLiteral("at %1,%2").arg(window->x()).arg(window->y())));
        QTest::qWait(150);
        QCOMPARE(requests.count(), 1);
        QVERIFY(staysWhenThePointerMovesOn(window, grip + QPoint(60, 40)));

        // The window's thread is busy from the first move of a drag on: the rest of the drag
        // and the release happen meanwhile, and the toolkit, which never saw the release,
        // reports the moves it kept with the button held afterwards.
        start = window->pos();
        grip = screenPoint(window, QPoint(200, 12));
        bool busy = false;
        HeldMoves firstMove(window, [&] {
            if (std::exchange(busy, true))
                return;
            QTimer::singleShot(80, [&] {
                const auto to = [&](int dx, int dy) {
                    return QStringList{"mousemove", "--sync", QString::number(grip.x() + dx), QString::number(grip.y() + dy)};
                };
                // Blocks the thread until the button is up.
                QProcess::execute(QStringLiteral("xdotool"), QStringList{"sleep", "0.2"} + to(40, 30) + QStringList{"sleep", "0.1"}
                                                                 + to(60, 40) + QStringList{"sleep", "0.1", "mouseup", "1", "sleep", "0.2"});
            });
        });
        movePointer(grip);
        press();
        movePointer(grip + QPoint(15, 10));
        QTRY_VERIFY(busy);
        QTRY_VERIFY(window->pos() != start);
        QTest::qWait(300);
        QCOMPARE(requests.count(), 2);
        QVERIFY(staysWhenThePointerMovesOn(window, grip + QPoint(60, 40)));
    }

    void shrinkingByACornerToTheMinimumEndsWithTheButton()
    {
        ShownWindow win;
        BA1 *window = win.window.get();
        const QSize minimum = window->minimumSize();
        // The corner's last pixel is cut off by the rounding: the grip is the next one in.
        const QPoint corner = screenPoint(window, QPoint(window->width() - 2, window->height() - 2));
        drag(corner, corner - QPoint(600, 500), 6);
        QTRY_COMPARE(window->size(), minimum);
        QVERIFY(staysWhenThePointerMovesOn(window, corner - QPoint(600, 500)));
    }

    void theContentAndTheTransportBarDoNotDragTheWindow()
    {
        ShownWindow win;
        BA1 *window = win.window.get();
        MainWidgets &w = win.w();
        window->titleBar().npc_Click(9);
        QTRY_VERIFY(w.bo_foot->isVisible());
        MoveRequests requests;
        QVERIFY(requests.watching());
        const QRect before = window->geometry();
        // The transport bar between its play buttons and its title, and the content area's edge.
        const QPoint barGap = screenPoint(w.bo_foot, QPoint(w.bo_but[1]->geometry().right() + 4, 12));
        drag(barGap, barGap + QPoint(50, 40), 5);
        QTest::qWait(200);
        QCOMPARE(window->geometry(), before);
        const QPoint contentEdge = screenPoint(w.zz, QPoint(0, w.zz->height() / 2));
        drag(contentEdge, contentEdge + QPoint(50, 40), 5);
        QTest::qWait(200);
        QCOMPARE(window->geometry(), before);
        QCOMPARE(requests.count(), 0);
        QVERIFY(staysWhenThePointerMovesOn(window, contentEdge + QPoint(50, 40)));
    }

    void aPressOnTheSeekTrackBesideTheThumbSeeks()
    {
        ShownWindow win;
        BA1 *window = win.window.get();
        MainWidgets &w = win.w();
        window->titleBar().npc_Click(9);
        win.player->length = 600;
        win.player->state = PlayerControl::Playing;
        QTRY_VERIFY(w.gunt->isVisible());
        const QRect before = window->geometry();
        const int range = w.gunt->width() - w.gunt1->width();
        const QPoint beside(range / 2, w.gunt->height() / 2);
        drag(screenPoint(w.gunt, beside), screenPoint(w.gunt, beside) + QPoint(0, 30), 3);
        QCOMPARE(window->geometry(), before);
        QTRY_COMPARE(win.player->pos, qRound(double(w.gunt1->x()) / range * 600));
        QVERIFY(qAbs(w.gunt1->x() - range / 2) <= 1);
    }

    void theWindowAndItsTitleButtonsStayOnTheScreenAndMaximizeFillsTheWorkArea()
    {
        MainWindowFixture win;
        BA1 *window = win.window.get();
        MainWidgets &w = win.w();
        const QRect area = window->screen()->availableGeometry();
        QTRY_VERIFY2(area.contains(window->frameGeometry()), qPrintable(QStringLiteral("%1x%2 at %3,%4 on %5x%6")
            .arg(window->width()).arg(window->height()).arg(window->x()).arg(window->y()).arg(area.width()).arg(area.height())));
        for (int i = 0; i <= 5; ++i)
            QVERIFY(area.contains(QRect(w.npc[i]->mapToGlobal(QPoint(0, 0)), w.npc[i]->size())));
        click(w.npc[1], QPoint(12, 9));
        QTRY_COMPARE(window->geometry(), area);
        QCOMPARE(w.npc[1]->toolTip(), QStringLiteral("还原"));
        QVERIFY(area.contains(QRect(w.npc[2]->mapToGlobal(QPoint(0, 0)), w.npc[2]->size())));
        click(w.npc[1], QPoint(12, 9));
        QTRY_COMPARE(w.npc[1]->toolTip(), QStringLiteral("最大化"));
        QTRY_VERIFY(area.contains(window->frameGeometry()));
    }

    // On a screen that doubles its pixels, the pictures are drawn for it, not enlarged:
    // an enlarged picture is made of 2 x 2 blocks of one colour.
    void picturesAreSharpOnADoublingScreen()
    {
        ShownWindow win;
        MainWidgets &w = win.w();
        if (win.window->devicePixelRatioF() < 2.0)
            QSKIP("the screen does not double its pixels");
        for (QWidget *picture : {static_cast<QWidget *>(w.npc[8]), static_cast<QWidget *>(w.bo_but[0])}) {
            const QImage shot = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shot.size(), picture->size() * 2);
            int blocks = 0;
            int mixed = 0;
            for (int y = 0; y + 1 < shot.height(); y += 2)
                for (int x = 0; x + 1 < shot.width(); x += 2, ++blocks) {
                    const QRgb c = shot.pixel(x, y);
                    if (shot.pixel(x + 1, y) != c || shot.pixel(x, y + 1) != c || shot.pixel(x + 1, y + 1) != c)
                        ++mixed;
                }
            QVERIFY2(mixed * 20 > blocks, qPrintable(QStringLiteral("%1: %2 of %3 blocks show detail")
                                                         .arg(picture->objectName()).arg(mixed).arg(blocks)));
        }
    }

    // There, every skin picture the window holds or shows, in every skin and in the help
    // tips, is the doubled drawing, none an enlarged plain one.
    void everyPictureIsTheDoubledDrawingOnADoublingScreen()
    {
        ShownWindow win;
        BA1 *window = win.window.get();
        MainWidgets &w = win.w();
        if (window->devicePixelRatioF() < 2.0)
            QSKIP("the screen does not double its pixels");
        QStringList enlarged;
        int pictures = 0;
        auto check = [&](const QString &name, const QPixmap &picture) {
            if (picture.isNull())
                return;
            ++pictures;
            if (picture.devicePixelRatio() != 2.0)
                enlarged << name;
        };
        auto checkShown = [&](QWidget *top) {
            for (PictureButton *button : top->findChildren<PictureButton *>())
                check(button->objectName(), button->image());
            for (QLabel *label : top->findChildren<QLabel *>())
                check(label->objectName(), label->pixmap());
        };
        for (int skin = 0; skin < 4; ++skin) {
            window->skins().p_p(skin);
            for (size_t i = 0; i < w.ppt.size(); ++i)
                check(QStringLiteral("skin %1 strip %2").arg(skin).arg(i + 1), w.ppt[i]);
            checkShown(window);
        }
        for (size_t i = 0; i < w.but.size(); ++i)
            check(QStringLiteral("transport picture %1").arg(i), w.but[i]);
        window->OpenHelpTips();
        QTRY_VERIFY(window->helpTips() && window->helpTips()->isVisible());
        checkShown(window->helpTips());
        window->helpTips()->close();
        QVERIFY2(pictures > 4 * 12 + 18, qPrintable(QString::number(pictures)));
        QVERIFY2(enlarged.isEmpty(), qPrintable(enlarged.join(u',')));
    }

    void windowsTheMainWindowOpensStayAboveItWhenItIsPinned()
    {
        ShownWindow win;
        BA1 *window = win.window.get();
        MainWidgets &w = win.w();
        click(w.npc[4], QPoint(10, 9));
        QTRY_COMPARE(w.npc[4]->toolTip(), QStringLiteral("取消置顶"));
        PopupMenus &menus = window->menus();
        struct Opening {
            QAction *item;
            std::function<QWidget *()> opened;
        };
        const Opening openings[] = {
            {menus.shezhi, [&] { return static_cast<QWidget *>(&window->settingsWindow()); }},
            {menus.about, [&] { return static_cast<QWidget *>(&window->settingsWindow()); }},
            {menus.help, [&] { return static_cast<QWidget *>(window->helpTips()); }},
            {nullptr, [&] { return static_cast<QWidget *>(window->loginWindow()); }},
        };
        for (const Opening &opening : openings) {
            if (opening.item) {
                click(w.npc[5], QPoint(12, 9));
                QTRY_VERIFY(menus.r_m->isVisible());
                click(menus.r_m, menus.r_m->actionGeometry(opening.item).center());
            } else {
                click(w.denglu[0], w.denglu[0]->rect().center());
            }
            QTRY_VERIFY(opening.opened() && opening.opened()->isVisible());
            QWidget *owned = opening.opened();
            const QString name = owned->objectName();
            QTRY_VERIFY2(stackedAbove(owned, window), qPrintable(name));
            QVERIFY2(xprop(owned->winId(), "WM_TRANSIENT_FOR").contains(QString::number(window->winId(), 16)),
                     qPrintable(name + ": " + xprop(owned->winId(), "WM_TRANSIENT_FOR")));
            const QPoint offCentre = owned->geometry().center() - window->geometry().center();
            QVERIFY2(offCentre.manhattanLength() <= 4, qPrintable(name + QStringLiteral(" off by %1,%2").arg(offCentre.x()).arg(offCentre.y())));
            // A click on the pinned main window leaves the owned window above it.
            click(window, QPoint(200, 12));
            QTest::qWait(150);
            QVERIFY2(stackedAbove(owned, window), qPrintable(name));
            QCOMPARE(w.npc[4]->toolTip(), QStringLiteral("取消置顶"));
            owned->close();
            QTRY_VERIFY(!opening.opened() || !opening.opened()->isVisible());
        }
    }

    // A pinned window stays above the others after each hiding and showing: hidden to the
    // notification area and shown again, and brought to the front by a hand-off (hidden and
    // shown at once, before the window manager has let go of it).
    void aPinnedWindowStaysOnTopThroughHidingAndShowing()
    {
        ShownWindow win;
        BA1 *window = win.window.get();
        MainWidgets &w = win.w();
        const auto above = [window] { return xprop(window->winId(), "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"); };
        click(w.npc[4], QPoint(10, 9));
        QTRY_VERIFY(above());
        for (int round = 0; round < 6; ++round) {
            window->hide();
            QTest::qWait(round * 40);
            window->show();
            QTRY_VERIFY2(window->isVisible() && above(), qPrintable(QStringLiteral("shown, round %1").arg(round)));
            BringToFront(window);
            QTRY_VERIFY2(above(), qPrintable(QStringLiteral("to the front, round %1").arg(round)));
        }
        QCOMPARE(w.npc[4]->toolTip(), QStringLiteral("取消置顶"));
        click(w.npc[4], QPoint(10, 9));
        QTRY_VERIFY(!above());
        BringToFront(window);
        QTest::qWait(300);
        QVERIFY(!above());
    }

    // "x" and the clear-list label turn dark red under the pointer and back when it moves on;
    // the player's placeholder turns "x" blue.
    void theLabelsLightUpUnderThePointer()
    {
        ShownWindow win;
        MainWidgets &w = win.w();
        const auto colour = [](QWidget *label) { return label->palette().color(QPalette::WindowText); };
        const auto readable = [](QWidget *label, const QColor &designed) {
            return ReadableColour(designed, BackgroundBehind(label));
        };
        const QColor darkRed(128, 0, 0), blue(0, 0, 255), grey(90, 90, 90);
        win.window->titleBar().npc_Click(9);
        movePointerTo(w.qk, w.qk->rect().center());
        QTRY_COMPARE(colour(w.qk), readable(w.qk, darkRed));
        movePointerTo(w.shan, QPoint(w.shan->width() - 3, w.shan->height() / 2));
        QTRY_COMPARE(colour(w.qk), readable(w.qk, grey));

        click(w.jian, w.jian->rect().center());
        QTRY_VERIFY(w.jbi->isVisible() && w.bo_ad->isVisible());
        QTest::qWait(200);
        movePointerTo(w.jbi, w.jbi->rect().center());
        QTRY_COMPARE(colour(w.jbi), readable(w.jbi, darkRed));
        // Straight from "x" onto the placeholder: only the placeholder sees the pointer move.
        movePointerTo(w.bo_ad, QPoint(5, 5));
        QTRY_COMPARE(colour(w.jbi), readable(w.jbi, blue));
    }

    // All four corners are cut round, in the usual layout and in compact mode.
    void allFourCornersAreRound()
    {
        ShownWindow win;
        BA1 *window = win.window.get();
        for (int compact = 0; compact < 2; ++compact) {
            if (compact) {
                window->titleBar().npc_Click(9);
                click(win.w().jian, win.w().jian->rect().center());
            }
            QTRY_COMPARE(win.state().CompactMode, compact);
            QTRY_COMPARE(window->mask().boundingRect(), window->rect());
            const int right = window->width() - 1, bottom = window->height() - 1;
            for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
                QVERIFY2(!window->mask().contains(corner), qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
            for (const QPoint edge : {QPoint(3, 0), QPoint(right, 3), QPoint(3, bottom), QPoint(right - 3, bottom)})
                QVERIFY2(window->mask().contains(edge), qPrintable(QStringLiteral("%1,%2").arg(edge.x()).arg(edge.y())));
        }
    }

    // Maximised, then compact mode and back with "x": the window is no longer maximised, and
    // the maximise button says so.
    void theMaximizeButtonFollowsCompactMode()
    {
        ShownWindow win;
        MainWidgets &w = win.w();
        click(w.npc[1], QPoint(12, 9));
        QTRY_COMPARE(w.npc[1]->toolTip(), QStringLiteral("还原"));
        win.window->titleBar().npc_Click(9);
        QTRY_VERIFY(w.jian->isVisible());
        click(w.jian, w.jian->rect().center());
        QTRY_VERIFY(w.jbi->isVisible());
        QTest::qWait(200);
        click(w.jbi, w.jbi->rect().center());
        QTRY_VERIFY(w.npc[1]->isVisible());
        QCOMPARE(w.npc[1]->toolTip(), QStringLiteral("最大化"));
        QCOMPARE(w.npc[1]->imageX(), 69);
        click(w.npc[1], QPoint(12, 9));
        QTRY_COMPARE(win.window->geometry(), win.window->screen()->availableGeometry());
        QCOMPARE(w.npc[1]->toolTip(), QStringLiteral("还原"));
    }

    // A window the user never moved stays where the window manager put it when it comes back
    // after the music box.
    void theWindowComesBackWhereItWasAfterTheMusicBox()
    {
        MainWindowFixture win;
        BA1 *window = win.window.get();
        QTest::qWait(300);
        const QPoint placed = window->pos();
        QVERIFY2(placed != QPoint(0, 0), "the window manager placed the window at 0,0: nothing to tell");
        click(win.w().i_pp[0], QPoint(5, 5));
        QTRY_VERIFY(window->musicBox() && window->musicBox()->isVisible());
        QTRY_VERIFY(!window->isVisible());
        QTest::qWait(200);
        click(window->musicBox()->button(1), QPoint(15, 9));
        QTRY_VERIFY(window->isVisible());
        QTest::qWait(500);
        QCOMPARE(window->pos(), placed);
        window->ttt_v();
        QCOMPARE(win.setting("Desktop", "x"), QString::number(placed.x()));
        QCOMPARE(win.setting("Desktop", "y"), QString::number(placed.y()));
    }

    // A tap (press and release at once) on a link of the login window leaves the window where
    // it is when the pointer moves on.
    void aTapOnALoginLinkDoesNotMoveTheWindow()
    {
        ShownWindow win;
        BA1 *window = win.window.get();
        click(win.w().denglu[0], win.w().denglu[0]->rect().center());
        QTRY_VERIFY(window->loginWindow() && window->loginWindow()->isVisible());
        LoginWindow *login = window->loginWindow();
        QTest::qWait(300);
        for (QLabel *link : {login->recoveryLink(), login->registerLink()}) {
            QTRY_VERIFY(link->isVisible());
            const QRect before = login->geometry();
            movePointerTo(link, link->rect().center());
            xdotool({"click", "1"});
            QTest::qWait(300);
            QVERIFY(staysWhenThePointerMovesOn(login, screenPoint(link, link->rect().center())));
            QCOMPARE(login->geometry(), before);
            // Not taken by a move of the window manager: the next click reaches the window.
            click(login, QPoint(8, 14));
            QTest::qWait(200);
            QCOMPARE(login->geometry(), before);
        }
        QVERIFY(login->registrationPanel()->isVisible());
    }

    // The music box moves by its bare surface: a tap on it leaves the box where it is when
    // the pointer moves on, and a drag moves it with one request to the window manager.
    void theMusicBoxMovesByADragAndNotByATap()
    {
        MainWindowFixture win;
        BA1 *window = win.window.get();
        QTest::qWait(300);
        click(win.w().i_pp[0], QPoint(5, 5));
        QTRY_VERIFY(window->musicBox() && window->musicBox()->isVisible());
        MusicBox *box = window->musicBox();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QTest::qWait(300);
        MoveRequests requests;
        QVERIFY(requests.watching());
        // The title band between the title and the buttons: the box's own surface.
        const QPoint surface(box->button(0)->x() - 20, 12);
        QVERIFY(!box->childAt(surface) || box->childAt(surface)->testAttribute(Qt::WA_TransparentForMouseEvents));

        for (const char *how : {"click", "press and release"}) {
            const QRect before = box->geometry();
            movePointerTo(box, surface);
            if (QByteArray(how) == "click") {
                xdotool({"click", "1"});
            } else {
                xdotool({"mousedown", "1"});
                xdotool({"mouseup", "1"});
            }
            QTest::qWait(300);
            QVERIFY2(staysWhenThePointerMovesOn(box, screenPoint(box, surface)), how);
            QCOMPARE(box->geometry(), before);
        }
        QCOMPARE(requests.count(), 0);

        const QPoint start = box->pos();
        const QPoint grip = screenPoint(box, surface);
        drag(grip, grip + QPoint(60, 40), 4);
        QTRY_VERIFY2(box->x() >= start.x() + 20 && box->y() >= start.y() + 15,
                     qPrintable(QStringLiteral("at %1,%2").arg(box->x()).arg(box->y())));
        QCOMPARE(requests.count(), 1);
        QVERIFY(staysWhenThePointerMovesOn(box, grip + QPoint(60, 40)));
    }

    void everySettingsBoxReadsWholeAndTakesItsOwnClick()
    {
        ShownWindow win;
        BA1 *window = win.window.get();
        PopupMenus &menus = window->menus();
        click(win.w().npc[5], QPoint(12, 9));
        QTRY_VERIFY(menus.r_m->isVisible());
        click(menus.r_m, menus.r_m->actionGeometry(menus.shezhi).center());
        BA3 &settings = window->settingsWindow();
        QTRY_VERIFY(settings.isVisible() && settings.page(1)->isVisible());
        QTest::qWait(200);
        QVERIFY(window->screen()->availableGeometry().contains(settings.frameGeometry()));
        QList<QRect> places;
        for (int i = 0; i < 9; ++i) {
            QCheckBox *box = settings.box(i);
            const QRect place(box->mapTo(&settings, QPoint(0, 0)), box->size());
            QVERIFY2(settings.rect().contains(place), qPrintable(box->text()));
            QVERIFY2(box->width() >= box->sizeHint().width() && box->height() >= box->sizeHint().height(),
                     qPrintable(box->text()));
            for (const QRect &other : std::as_const(places))
                QVERIFY2(!place.intersects(other), qPrintable(box->text()));
            places << place;
        }
        for (int i = 0; i < 9; ++i) {
            QList<bool> before;
            for (int j = 0; j < 9; ++j)
                before << settings.box(j)->isChecked();
            click(settings.box(i), QPoint(settings.box(i)->sizeHint().width() / 2, settings.box(i)->height() / 2));
            QTRY_COMPARE(settings.box(i)->isChecked(), !before[i]);
            for (int j = 0; j < 9; ++j)
                QCOMPARE(settings.box(j)->isChecked(), j == i ? !before[j] : before[j]);
        }
        // The tabs read their captions once; the page's heading names the page.
        QCOMPARE(settings.findChild<QLabel *>("d_z_1")->text(), QStringLiteral("软件设置"));
        QCOMPARE(settings.header(), QStringLiteral("软件设置"));
        QLabel *tab = settings.findChild<QLabel *>("d_z_1");
        const QRect textBox = tab->fontMetrics().boundingRect(tab->rect(), Qt::AlignCenter, tab->text());
        QVERIFY(qAbs(textBox.center().y() - tab->rect().center().y()) <= 2);
    }

    // The open-file dialog shows the folder it is given first, and speaks Chinese down to its
    // columns' names.
    void theOpenFileDialogStartsInItsFolderInChinese()
    {
        QVERIFY2(UseChineseToolkitTexts(), "Qt's Chinese translations (qt6-translations-l10n) are missing");
        QTemporaryDir folder;
        QFile clip(folder.filePath("片.mp4"));
        QVERIFY(clip.open(QIODevice::WriteOnly));
        clip.close();
        QtDialogs dialogs;
        QString shown;
        QStringList columns;
        QTimer::singleShot(80, [&] {
            QFileDialog *dialog = shownWindowOfKind<QFileDialog>();
            if (!dialog)
                return;
            QTest::qWait(300);
            shown = dialog->directory().absolutePath();
            if (auto *details = dialog->findChild<QTreeView *>()) {
                for (int column = 0; column < details->model()->columnCount(); ++column)
                    columns << details->model()->headerData(column, Qt::Horizontal).toString();
            }
            dialog->reject();
        });
        const QString chosen = dialogs.chooseOpenFile(QStringLiteral("打开"), QStringLiteral("影音文件|*.mp4"), folder.path());
        QVERIFY(chosen.isEmpty());
        QCOMPARE(shown, folder.path());
        const QStringList chinese{QCoreApplication::translate("QFileSystemModel", "Name"),
                                  QCoreApplication::translate("QFileSystemModel", "Size"),
                                  QCoreApplication::translate("QFileSystemModel", "Type", "All other platforms"),
                                  QCoreApplication::translate("QFileSystemModel", "Date Modified")};
        QCOMPARE(chinese.first(), QStringLiteral("名称"));
        QCOMPARE(columns, chinese);
    }

    void messageBoxesSpeakChineseUnderTheirOwnTitles()
    {
        QVERIFY2(UseChineseToolkitTexts(), "Qt's Chinese translations (qt6-translations-l10n) are missing");
        QtDialogs dialogs;
        QStringList buttons;
        QString title;
        QTimer::singleShot(80, [&] {
            QMessageBox *box = shownWindowOfKind<QMessageBox>();
            if (!box)
                return;
            QTest::qWait(200);
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            title = xprop(box->winId(), "_NET_WM_NAME");
            QAbstractButton *no = box->button(QMessageBox::No);
            click(no, no->rect().center());
        });
        const bool yes = dialogs.askYesNo(QStringLiteral("提示："), QStringLiteral("关闭 Zorbidud 最小化到托盘吗？"));
        QVERIFY(!yes);
        QVERIFY2(buttons.size() == 2 && buttons.join(u' ').contains(QStringLiteral("是"))
                     && buttons.join(u' ').contains(QStringLiteral("否")), qPrintable(buttons.join(u' ')));
        QCOMPARE(title, QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"提示：\""));
    }
};

QTEST_MAIN(TestWindowManager)
#include "test_window_manager.moc"
