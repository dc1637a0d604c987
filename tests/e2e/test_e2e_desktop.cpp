// The client on its real engines as a desktop program: files dropped on the window play or
// are refused, and the window's place and the volume come back after a restart.
#include "PortalProcess.h"
#include "player/TestMedia.h"
#include "RealWindow.h"
#include "app/BA1.h"
#include "history/HistoryStore.h"
#include "platform/PlayerControl.h"
#include "platform/WebView.h"
#include "playback/FileDrops.h"
#include "playback/FullScreenControls.h"
#include "playback/MediaStart.h"
#include "playback/StatusMonitor.h"
#include "playback/TrackMenu.h"
#include "playback/TransportBar.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

namespace {

// Drags the items over the widget under `windowPoint` of the window and drops them there,
// with the events a desktop's drag and drop delivers; true when the drop was taken.
bool dropAt(QWidget &window, const QPoint &windowPoint, const QStringList &paths)
{
    const QPoint global = window.mapToGlobal(windowPoint);
    QWidget *target = QApplication::widgetAt(global);
    if (!target || (target != &window && !window.isAncestorOf(target)))
        return false;
    const QPoint local = target->mapFromGlobal(global);
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(local, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(local), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// A real click of the pointer at a point of the screen (xdotool, on the test's display).
bool clickScreen(const QPoint &global, int button)
{
    return QProcess::execute("xdotool", {"mousemove", QString::number(global.x()), QString::number(global.y()),
                                         "click", QString::number(button)}) == 0;
}

// A real double click of the left button at a point of the screen.
bool doubleClickScreen(const QPoint &global)
{
    return QProcess::execute("xdotool", {"mousemove", QString::number(global.x()), QString::number(global.y()),
                                         "click", "--repeat", "2", "--delay", "80", "1"}) == 0;
}

bool movePointer(const QPoint &global)
{
    return QProcess::execute("xdotool", {"mousemove", QString::number(global.x()), QString::number(global.y())}) == 0;
}

// What the display shows at a point of the screen (the video and whatever lies over it
// are drawn by libmpv and by Qt in windows of their own: only the display has both).
QColor shownAt(const QPoint &global)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0);
}

QPoint centreOf(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text() + (action->isChecked() ? " *" : ""));
    return texts;
}

// None of these tests plays a peer-to-peer episode: the client is told not to start the
// terminal at start-up, so that no terminal outlives a client that ends at once.
const QByteArray NoTerminalAtStart = "[S_q]\r\nqvodqi=1\r\n";

QString stateText(BA1 &window)
{
    return window.widgets().zhun->text() + " state " + QString::number(window.player()->playState());
}

// Plays the portal's first clip as a file picked with the open-file button; true once it
// plays and its picture shows on the display.
bool playsPickedClip(RealWindow &client)
{
    BA1 &window = client.window();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    client.dialogs.fileToChoose = PortalProcess::firstClip(".mp4");
    window.transport().bo_but_Click(4);
    return QTest::qWaitFor([&] { return window.widgets().zhun->text().startsWith("播放中("); }, 20000)
           && QTest::qWaitFor([&] { return TestMedia::shownPictureShare(window.player()->widget()) > 0.5; }, 10000);
}

}  // namespace

class TestEndToEndDesktop : public QObject
{
    Q_OBJECT
private slots:
    void aFileDroppedOnThePortalPagePlaysAndIsRecorded()
    {
        PortalProcess portal;
        QVERIFY(portal.isReady());
        RealWindow client(portal.baseUrl(), NoTerminalAtStart);
        QVERIFY(client.started);
        BA1 &window = client.window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(window.web(1)->currentUrl(), portal.baseUrl() + "?31", 20000);
        const QString clip = PortalProcess::firstClip(".mp4");
        QVERIFY2(!clip.isEmpty(), qPrintable(PortalProcess::mediaFolder()));

        // A folder first, then the clip: the clip plays, and the page stays where it was.
        QWidget *page = window.web(1)->widget();
        const QPoint overPage = page->mapTo(&window, page->rect().center());
        QVERIFY(dropAt(window, overPage, {PortalProcess::mediaFolder(), clip}));
        QCOMPARE(window.widgets().bo_name->text(), MediaStart::FileTitle(clip));
        QTRY_VERIFY2_WITH_TIMEOUT(window.widgets().zhun->text().startsWith("播放中("), qPrintable(stateText(window)), 20000);
        const QByteArray recorded = client.home.read(HistoryStore::LocalFile);
        QVERIFY2(recorded.startsWith(MediaStart::FileTitle(clip).toUtf8() + '|' + clip.toUtf8() + '|'), recorded.constData());
        QCOMPARE(window.web(1)->currentUrl(), portal.baseUrl() + "?31");
        QVERIFY(client.tray.balloons.isEmpty());
    }

    void aDroppedFolderOrTextIsRefusedWithABalloon()
    {
        PortalProcess portal;
        RealWindow client(portal.baseUrl(), NoTerminalAtStart);
        BA1 &window = client.window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        client.home.write("notes.txt", "not a video\n");
        const QPoint middle = window.rect().center();

        QVERIFY(dropAt(window, middle, {PortalProcess::mediaFolder()}));
        QVERIFY(dropAt(window, middle, {client.home.file("notes.txt")}));

        QCOMPARE(client.tray.balloons,
                 QStringList({StatusMonitor::BalloonTitle() + '|' + FileDrops::FolderNotice() + QDir(PortalProcess::mediaFolder()).dirName(),
                              StatusMonitor::BalloonTitle() + '|' + FileDrops::NotMediaNotice() + "notes.txt"}));
        QVERIFY(window.player()->mediaUrl().isEmpty());
        QCOMPARE(client.home.read(HistoryStore::LocalFile).trimmed(), QByteArray());
    }

    void aRightClickOnTheVideoPicksTracksAndLoadsSubtitles()
    {
        PortalProcess portal;
        RealWindow client(portal.baseUrl(), NoTerminalAtStart);
        BA1 &window = client.window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString clip = TestMedia::makeTwoAudioMkv(client.home.file("media"));
        QVERIFY2(!clip.isEmpty(), "ffmpeg could not make the clip with two audio tracks");
        client.dialogs.fileToChoose = clip;
        window.transport().bo_but_Click(4);
        QTRY_VERIFY2_WITH_TIMEOUT(window.widgets().zhun->text().startsWith("播放中("), qPrintable(stateText(window)), 20000);
        window.player()->pause();

        QWidget *video = window.player()->widget();
        QVERIFY(video->isVisible());
        QVERIFY(clickScreen(video->mapToGlobal(video->rect().center()), 3));
        QMenu *menu = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 10000));
        QCOMPARE(actionTexts(menu), QStringList({TrackMenu::SubtitlesTitle(), TrackMenu::AudioTitle(), "-", TrackMenu::LoadSubtitle()}));
        QCOMPARE(actionTexts(menu->actions().at(0)->menu()),
                 QStringList({TrackMenu::SubtitlesOff(), "tracks.srt (外挂) *"}));
        QCOMPARE(actionTexts(menu->actions().at(1)->menu()), QStringList({"国语 [chi] *", "English [eng]"}));

        // The user picks a subtitle file through the menu's last entry.
        QFile::copy(client.home.file("media/tracks.srt"), client.home.file("picked.srt"));
        client.dialogs.fileToChoose = client.home.file("picked.srt");
        QAction *load = menu->actions().at(3);
        QVERIFY(clickScreen(menu->mapToGlobal(menu->actionGeometry(load).center()), 1));
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(window.player()->tracks().size() == 4 && window.player()->tracks().last().selected, 20000);
        QCOMPARE(window.player()->tracks().last().title, QString("picked.srt"));
    }

    void fullScreenHasControlsThatComeWithTheMouse()
    {
        PortalProcess portal;
        RealWindow client(portal.baseUrl(), NoTerminalAtStart);
        BA1 &window = client.window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        client.dialogs.fileToChoose = PortalProcess::firstClip(".webm");
        window.transport().bo_but_Click(4);
        QTRY_VERIFY2_WITH_TIMEOUT(window.widgets().zhun->text().startsWith("播放中("), qPrintable(stateText(window)), 20000);

        // A double click on the video goes to full screen.
        QWidget *video = window.player()->widget();
        QVERIFY(doubleClickScreen(centreOf(video)));
        QTRY_VERIFY_WITH_TIMEOUT(video->isFullScreen(), 10000);
        QWidget *bar = video->findChild<QWidget *>("fullScreenBar");
        QVERIFY(bar);

        // The controls come with the mouse and go after it stays still.
        QVERIFY(movePointer(centreOf(video) + QPoint(30, 20)));
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 5000);
        QCOMPARE(bar->geometry().bottom(), video->height() - 1);
        QCOMPARE(bar->width(), video->width());
        // It shows over the video: its own dark ground at its left end, not the picture.
        const QPoint barGround = bar->mapToGlobal(QPoint(3, bar->height() / 2));
        QTRY_COMPARE_WITH_TIMEOUT(shownAt(barGround), QColor(24, 24, 24), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!bar->isVisible(), FullScreenControls::HideAfterMs + 3000);

        // Play/pause and the way back, clicked where they show.
        QVERIFY(movePointer(centreOf(video) + QPoint(-30, -20)));
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 5000);
        const QList<QToolButton *> buttons = bar->findChildren<QToolButton *>();
        QCOMPARE(buttons.size(), 2);
        QVERIFY(clickScreen(centreOf(buttons.first()), 1));
        QTRY_COMPARE_WITH_TIMEOUT(window.player()->playState(), int(PlayerControl::Paused), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(buttons.first()->text(), QString("播放"), 5000);
        QVERIFY(bar->isVisible());
        QVERIFY(clickScreen(centreOf(buttons.last()), 1));
        QTRY_VERIFY_WITH_TIMEOUT(!video->isWindow(), 10000);
        QVERIFY(!bar->isVisible());

        // A double click goes in and out again.
        window.transport().bo_but_Click(0);
        QTRY_COMPARE_WITH_TIMEOUT(window.player()->playState(), int(PlayerControl::Playing), 10000);
        QVERIFY(doubleClickScreen(centreOf(video)));
        QTRY_VERIFY_WITH_TIMEOUT(video->isWindow() && video->isFullScreen(), 10000);
        QTest::qWait(500);  // not one long quadruple click
        QVERIFY(doubleClickScreen(centreOf(video)));
        QTRY_VERIFY_WITH_TIMEOUT(!video->isWindow(), 10000);
    }

    void thePlaceholderHidesTheVideoOnTheDisplay()
    {
        PortalProcess portal;
        RealWindow client(portal.baseUrl(), NoTerminalAtStart);
        BA1 &window = client.window();
        QVERIFY2(playsPickedClip(client), qPrintable(stateText(window)));
        QWidget *video = window.player()->widget();

        // Paused, the placeholder shows where the video was, as Qt draws it.
        window.transport().bo_but_Click(0);
        QWidget *cover = window.widgets().bo_ad;
        QTRY_VERIFY_WITH_TIMEOUT(cover->isVisible(), 5000);
        const QImage drawn = cover->grab().toImage();
        const QPoint corner = cover->mapToGlobal(QPoint(0, 0));
        const auto shownLikeDrawn = [&] {
            const QImage shown =
                cover->screen()->grabWindow(0, corner.x(), corner.y(), cover->width(), cover->height()).toImage();
            int same = 0;
            int all = 0;
            for (int y = 0; y < drawn.height(); y += 5)
                for (int x = 0; x < drawn.width(); x += 5, ++all)
                    same += shown.pixelColor(x, y) == drawn.pixelColor(x, y);
            return same > all * 95 / 100;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownLikeDrawn(), 5000);

        // Playing again, the picture is back.
        window.transport().bo_but_Click(0);
        QTRY_VERIFY_WITH_TIMEOUT(!cover->isVisible(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(TestMedia::shownPictureShare(video) > 0.5, 10000);
    }

    // A file dragged from another program with the real pointer and dropped on the playing
    // video (libmpv's own window) plays in its place.
    void aFileDraggedFromAnotherProgramOntoTheVideoPlays()
    {
        PortalProcess portal;
        RealWindow client(portal.baseUrl(), NoTerminalAtStart);
        BA1 &window = client.window();
        QVERIFY2(playsPickedClip(client), qPrintable(stateText(window)));
        QWidget *video = window.player()->widget();
        const QString dragged = TestMedia::makeTwoAudioMkv(client.home.file("media"));
        QVERIFY(!dragged.isEmpty());

        // The other program's window lies beside the client's, where the pointer picks it up.
        const QRect frame = window.frameGeometry();
        const QPoint sourceAt(frame.right() + 20 < window.screen()->geometry().right() - 70 ? frame.right() + 20 : 5, 5);
        QProcess source;
        source.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        source.start(ZORB_DRAG_SOURCE, {QString::number(sourceAt.x()), QString::number(sourceAt.y()), dragged});
        QVERIFY(source.waitForStarted(5000));
        const auto said = [&source](const QByteArray &line) {
            return QTest::qWaitFor([&] { return source.canReadLine() || source.waitForReadyRead(50); }, 10000)
                   && source.readLine().trimmed() == line;
        };
        QVERIFY(said("ready"));

        const QPoint from = sourceAt + QPoint(30, 30);
        const QPoint to = centreOf(video);
        QVERIFY(movePointer(from));
        QVERIFY(QProcess::execute("xdotool", {"mousedown", "1"}) == 0);
        QVERIFY(said("dragging"));
        for (int step = 1; step <= 8; ++step) {
            QTest::qWait(80);
            QVERIFY(movePointer(from + (to - from) * step / 8));
        }
        QTest::qWait(300);
        QVERIFY(QProcess::execute("xdotool", {"mouseup", "1"}) == 0);

        QTRY_COMPARE_WITH_TIMEOUT(window.widgets().bo_name->text(), MediaStart::FileTitle(dragged), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(window.widgets().zhun->text().startsWith("播放中("), qPrintable(stateText(window)), 20000);
        QVERIFY(said("dropped 1"));   // taken as a copy
        source.kill();
        source.waitForFinished(5000);
    }

    void placeAndVolumeComeBackAfterARestart()
    {
        PortalProcess portal;
        QByteArray config;
        {
            RealWindow client(portal.baseUrl(), NoTerminalAtStart);
            BA1 &window = client.window();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.move(150, 70);
            QTRY_COMPARE_WITH_TIMEOUT(window.pos(), QPoint(150, 70), 5000);
            window.player()->setVolume(40);
            QCOMPARE(window.player()->volume(), 40);
            window.ttt_v();
            config = client.home.read("config.ini");
        }
        RealWindow again(portal.baseUrl(), config);
        BA1 &window = again.window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(window.pos(), QPoint(150, 70), 5000);
        QCOMPARE(window.player()->volume(), 40);
    }
};

int main(int argc, char **argv)
{
    PrepareEndToEndTest();
    QApplication app(argc, argv);
    TestEndToEndDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_desktop.moc"
