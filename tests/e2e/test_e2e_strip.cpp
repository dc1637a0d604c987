// What the player area says on the real window and the real libmpv, read from the display and
// the status strip: the "点击播放" placeholder before anything has played, and the reason
// for a media that cannot play under its own title, in place of "已停止" under the last one.
#include "RealWindow.h"
#include "player/TestMedia.h"
#include "app/BA1.h"
#include "platform/PlayerControl.h"
#include "playback/MediaStart.h"
#include "playback/StatusMonitor.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"
#include "shell/TitleBar.h"

#include <QLabel>
#include <QProcess>
#include <QApplication>
#include <QtTest>

namespace {

// A real click of the pointer at the middle of a widget.
void click(const QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    QProcess::execute(QStringLiteral("xdotool"),
                      {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

} // namespace

class TestEndToEndStrip : public QObject
{
    Q_OBJECT
private slots:
    void placeholderShowsBeforeAnythingPlayed()
    {
        RealWindow client(QStringLiteral("http://127.0.0.1:9/"), "[S_q]\r\nqvodqi=1\r\n");
        QVERIFY(client.started);
        BA1 &window = client.window();
        MainWidgets &w = window.widgets();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        click(w.npc[9]);
        QTRY_COMPARE(window.state().PlaybackTab, 1);
        QTest::qWait(500);
        // The display shows the placeholder's picture where the video goes, not black.
        QVERIFY2(TestMedia::shownPictureShare(w.bo_ad) > 0.9, qPrintable(QString::number(TestMedia::shownPictureShare(w.bo_ad))));
        QVERIFY(TestMedia::shownPictureShare(w.adp) > 0.5);
        QCOMPARE(w.zhun->text(), QString("准备就绪"));
    }

    void aFileThatCannotPlaySaysWhyUnderItsOwnTitle()
    {
        QTemporaryDir media;
        const QString clip = TestMedia::makeH264(media.path(), 30);
        QVERIFY(!clip.isEmpty());
        RealWindow client(QStringLiteral("http://127.0.0.1:9/"), "[S_q]\r\nqvodqi=1\r\n");
        QVERIFY(client.started);
        BA1 &window = client.window();
        MainWidgets &w = window.widgets();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.mediaStart().playLocalFile(clip, 0, true);
        QTRY_VERIFY_WITH_TIMEOUT(w.zhun->text().startsWith("播放中("), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(window.player()->position() >= 2, 10000);

        // A file picked in the open-file dialog that is gone by the time it opens.
        client.dialogs.fileToChoose = media.filePath("gone.mp4");
        click(w.bo_but[4]);
        QTRY_COMPARE(w.bo_name->text(), QString("gone.mp4"));
        QCOMPARE(w.zhun->text(), QString("无法播放：文件不存在或不能读取"));
        QCOMPARE(w.times->text(), QString("00:00 / 00:00"));
        // The status ticks that follow (the keys start them again) leave the reason in place.
        QTest::qWait(1500);
        window.statusMonitor().Timer1_Timer();
        QCOMPARE(w.zhun->text(), QString("无法播放：文件不存在或不能读取"));
        QVERIFY(w.bo_ad->isVisible());
        // Nothing of it is recorded.
        QVERIFY(!client.home.read("date_f.dat").contains("gone.mp4"));
    }
};

int main(int argc, char **argv)
{
    PrepareEndToEndTest();
    QApplication app(argc, argv);
    TestEndToEndStrip test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_e2e_strip.moc"
