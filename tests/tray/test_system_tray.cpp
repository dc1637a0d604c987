// The client's real notification-area icon in a real notification area (trayer on the
// test display): it moves in when the area starts, a left click on it reaches the client,
// balloons show, and it goes away when asked.
#include "platform/qt/SystemTray.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The top-level widget of the given class that is shown, or nullptr.
QWidget *shownWidgetOfClass(const char *className)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && qstrcmp(widget->metaObject()->className(), className) == 0)
            return widget;
    return nullptr;
}
}

class TestSystemTray : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        m_area.kill();
        m_area.waitForFinished(5000);
    }

    void iconAppearsTakesClicksShowsBalloonsAndGoes()
    {
        QPixmap picture(32, 32);
        picture.fill(Qt::darkGreen);
        SystemTray tray{QIcon(picture)};
        QMenu menu;
        menu.addAction("退出软件");
        QSignalSpy clicks(&tray, &Tray::clicked);

        // The client starts before the desktop's notification area, as it may at log-in.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        tray.addTrayIcon(&menu, "Zorbidud");
        tray.showBalloon("Zorbidud", "no notification area yet");  // goes to the desktop's notices
        m_area.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24"});
        QVERIFY2(m_area.waitForStarted(10000), "trayer, the test's notification area, did not start");
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 20000);
        QVERIFY(tray.icon().isVisible());
        QCOMPARE(tray.icon().toolTip(), QString("Zorbidud"));
        QCOMPARE(tray.icon().contextMenu(), &menu);
        // The area embeds the icon: it gets a place on the screen.
        QTRY_VERIFY_WITH_TIMEOUT(tray.icon().geometry().isValid() && !tray.icon().geometry().isEmpty(), 20000);
        QWidget *embedded = shownWidgetOfClass("QSystemTrayIconSys");
        QVERIFY(embedded);

        QTest::mouseClick(embedded, Qt::LeftButton, {}, embedded->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(clicks.count(), 1, 20000);
        QTest::mouseClick(embedded, Qt::RightButton, {}, embedded->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(menu.isVisible(), 20000);
        menu.hide();
        QCOMPARE(clicks.count(), 1);  // a right click opens the menu only

        tray.showBalloon("Zorbidud", "读取下一集数据出错");
        QTRY_VERIFY_WITH_TIMEOUT(shownWidgetOfClass("QBalloonTip"), 20000);

        tray.removeTrayIcon();
        QVERIFY(!tray.icon().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!shownWidgetOfClass("QSystemTrayIconSys"), 20000);
    }

private:
    QProcess m_area;
};

QTEST_MAIN(TestSystemTray)
#include "test_system_tray.moc"
