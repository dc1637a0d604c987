// The player's keys on the real window (real key presses and wheel turns through xdotool,
// under openbox), on the real libmpv: quick arrow presses seek from where the last one goes,
// the time label follows a key seek at once, the keys work in full screen, and F, M, "[",
// "]", S and the wheel over the video do what desktop players do.
#include "RealWindow.h"
#include "player/TestMedia.h"
#include "app/BA1.h"
#include "platform/PlayerControl.h"
#include "playback/MediaStart.h"
#include "playback/PlayTime.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QApplication>
#include <QtTest>

namespace {

void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
    QTest::qWait(100);
}

// Presses the keys named (xdotool's names) one after the other, quickly, as a hand does.
void press(const QStringList &keys)
{
    xdotool(QStringList{"key", "--delay", "40"} + keys);
}

QStringList times(int count, const QString &key)
{
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys << key;
    return keys;
}

// The play position the time label shows, in seconds.
int shownPosition(const QLabel *label)
{
    const QStringList parts = label->text().section(u'/', 0, 0).trimmed().split(u':');
    int seconds = 0;
    for (const QString &part : parts)
        seconds = seconds * 60 + part.toInt();
    return seconds;
}

} // namespace

class TestEndToEndKeys : public QObject
{
    Q_OBJECT
private slots:
    void keysAndWheelDriveThePlayerInTheWindowAndInFullScreen()
    {
        QTemporaryDir media;
        const QString clip = TestMedia::makeH264(media.path(), 120);
        QVERIFY(!clip.isEmpty());
        RealWindow client(QStringLiteral("http://127.0.0.1:9/"), "[S_q]\r\nqvodqi=1\r\n");
        QVERIFY(client.started);
        const QString pictures = client.home.file("pictures");
        client.home.write("xdg-config/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + pictures.toUtf8() + "\"\n");
        BA1 &window = client.window();
        MainWidgets &w = window.widgets();
        PlayerControl *player = window.player();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.mediaStart().playLocalFile(clip, 0, true);
        QTRY_VERIFY_WITH_TIMEOUT(w.zhun->text().startsWith("播放中("), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(TestMedia::shownPictureShare(player->widget()) > 0.5, 10000);
        xdotool({"windowactivate", "--sync", QString::number(window.winId())});
        QTRY_VERIFY_WITH_TIMEOUT(player->position() >= 2, 10000);

        // One press of →: the label and the thumb show the new place at once, not at the next tick.
        const int before = player->position();
        press({"Right"});
        QTRY_VERIFY2_WITH_TIMEOUT(shownPosition(w.times) >= before + 10, qPrintable(w.times->text()), 300);
        QVERIFY2(shownPosition(w.times) <= before + 12, qPrintable(w.times->text()));
        const int track = w.gunt->width() - w.gunt1->width();
        QVERIFY(qAbs(w.gunt1->x() - shownPosition(w.times) * track / player->duration()) <= 2);

        // Six quick presses of → go 60 s on, and six of ← 60 s back, each from where the last goes.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(player->position() - (before + 10)) <= 2, 5000);
        int start = player->position();
        press(times(6, "Right"));
        QTest::qWait(1500);
        QVERIFY2(player->position() >= start + 58 && player->position() <= start + 64,
                 qPrintable(QStringLiteral("%1 -> %2").arg(start).arg(player->position())));
        start = player->position();
        press(times(6, "Left"));
        QTest::qWait(1500);
        QVERIFY2(player->position() >= start - 62 && player->position() <= start - 56,
                 qPrintable(QStringLiteral("%1 -> %2").arg(start).arg(player->position())));

        // "]" and "[" step the speed, and the strip says it.
        press({"bracketright"});
        QCOMPARE(player->speed(), 1.25);
        QVERIFY2(w.zhun->text().contains("播放速度：1.25倍"), qPrintable(w.zhun->text()));
        press({"bracketleft", "bracketleft"});
        QCOMPARE(player->speed(), 0.75);
        QTRY_VERIFY_WITH_TIMEOUT(w.zhun->text().startsWith("播放中(") && w.zhun->text().contains("0.75倍"), 8000);
        press({"bracketright"});
        QCOMPARE(player->speed(), 1.0);

        // M mutes and brings the sound back.
        press({"m"});
        QCOMPARE(w.bo_but[2]->toolTip(), QStringLiteral("取消静音"));
        press({"m"});
        QCOMPARE(w.bo_but[2]->toolTip(), QStringLiteral("静音"));

        // The wheel over the video turns the volume.
        const QPoint video = player->widget()->mapToGlobal(player->widget()->rect().center());
        xdotool({"mousemove", "--sync", QString::number(video.x()), QString::number(video.y())});
        const int volume = player->volume();
        xdotool({"click", "5"});
        QTRY_COMPARE(player->volume(), volume - 10);
        QVERIFY(w.zhun->text().contains("音量：" + QString::number(volume - 10)));
        xdotool({"click", "4"});
        QTRY_COMPARE(player->volume(), volume);

        // S saves the picture in the pictures folder, and a notice says where.
        press({"s"});
        QTRY_COMPARE_WITH_TIMEOUT(QDir(pictures).entryList({"*.png"}).size(), 1, 10000);
        const QString shot = QDir(pictures).filePath(QDir(pictures).entryList({"*.png"}).first());
        QTRY_VERIFY_WITH_TIMEOUT(QImage(shot).width() == 160, 10000);
        QVERIFY(QFileInfo(shot).fileName().startsWith(QFileInfo(clip).completeBaseName() + ' '));
        QVERIFY2(client.tray.balloons.join(u'\n').contains("截图已保存到 " + shot), qPrintable(client.tray.balloons.join(u'\n')));
        QVERIFY(w.zhun->text().contains(shot));

        // F goes to full screen, where Space, the arrows and F work as in the window.
        press({"f"});
        QWidget *surface = player->widget();
        QTRY_VERIFY_WITH_TIMEOUT(surface->isWindow() && surface->isFullScreen(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(surface->hasFocus(), 10000);
        press({"space"});
        QTRY_COMPARE_WITH_TIMEOUT(player->playState(), int(PlayerControl::Paused), 5000);
        QVERIFY(surface->isFullScreen());
        press({"space"});
        QTRY_COMPARE_WITH_TIMEOUT(player->playState(), int(PlayerControl::Playing), 5000);
        const int inFullScreen = player->position();
        press({"Right"});
        QVERIFY2(player->position() >= inFullScreen + 10, qPrintable(QString::number(player->position())));
        press({"Down"});
        QCOMPARE(player->volume(), volume - 10);
        press({"f"});
        QTRY_VERIFY_WITH_TIMEOUT(!surface->isWindow(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(TestMedia::shownPictureShare(surface) > 0.5, 10000);
    }
};

int main(int argc, char **argv)
{
    PrepareEndToEndTest();
    QApplication app(argc, argv);
    TestEndToEndKeys test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_e2e_keys.moc"
