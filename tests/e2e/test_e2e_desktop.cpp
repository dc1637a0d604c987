// The client on its real engines as a desktop program: files dropped on the window play or
// are refused, and the window's place and the volume come back after a restart.
#include "PortalProcess.h"
#include "RealWindow.h"
#include "app/BA1.h"
#include "history/HistoryStore.h"
#include "platform/PlayerControl.h"
#include "platform/WebView.h"
#include "playback/FileDrops.h"
#include "playback/MediaStart.h"
#include "playback/StatusMonitor.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMimeData>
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

QString stateText(BA1 &window)
{
    return window.widgets().zhun->text() + " state " + QString::number(window.player()->playState());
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
        RealWindow client(portal.baseUrl());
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
        RealWindow client(portal.baseUrl());
        BA1 &window = client.window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        client.home.write("notes.txt", "not a video\n");
        const QPoint middle = window.rect().center();

        QVERIFY(dropAt(window, middle, {PortalProcess::mediaFolder()}));
        QVERIFY(dropAt(window, middle, {client.home.file("notes.txt")}));

        QCOMPARE(client.tray.balloons,
                 QStringList({StatusMonitor::BalloonTitle + '|' + FileDrops::FolderNotice + QDir(PortalProcess::mediaFolder()).dirName(),
                              StatusMonitor::BalloonTitle + '|' + FileDrops::NotMediaNotice + "notes.txt"}));
        QVERIFY(window.player()->mediaUrl().isEmpty());
        QCOMPARE(client.home.read(HistoryStore::LocalFile).trimmed(), QByteArray());
    }

    void placeAndVolumeComeBackAfterARestart()
    {
        PortalProcess portal;
        QByteArray config;
        {
            RealWindow client(portal.baseUrl());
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
