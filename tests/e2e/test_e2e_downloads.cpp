// The settings window's downloads page on the real window (real clicks and key presses
// through xdotool, under openbox) with the client's real terminal holding real media from
// the demo portal: the list shows each media with its progress; limits and seeding set on
// the page reach the running terminal, whose status shows them; a remove asks first and
// deletes only on yes; a new download folder takes the terminal's next media while the ones
// held stay where they are.
#include "PortalProcess.h"
#include "RealWindow.h"
#include "app/BA1.h"
#include "core/settings/Settings.h"
#include "history/DownloadFiles.h"
#include "settings_dialog/BA3.h"
#include "settings_dialog/DownloadsPage.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
    QTest::qWait(100);
}

// A real click of the pointer on the middle of a widget.
void click(const QWidget *widget)
{
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y())});
    xdotool({"click", "1"});
}

// Clicks into a text field, selects what it holds and types `text` over it, as a hand does.
void typeInto(QWidget *field, const QString &text)
{
    click(field);
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "30", text});
}

// The address of one of the portal's clips, as its media script wrote it.
QString clipAddress(const QString &clip)
{
    QFile file(PortalProcess::mediaFolder() + '/' + clip + ".qvod");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

QString terminalPathOf(const QString &address)
{
    return AskTerminal({{"cmd", "add"}, {"address", address}, {"mode", "preload"}}).value("path").toString();
}

bool complete(const QString &address)
{
    return AskTerminal({{"cmd", "status"}, {"address", address}}).value("state").toString() == QLatin1String("complete");
}

// The page as it is on the screen, kept beside the test for the eye.
void keepShot(QWidget *window, const QString &name)
{
    window->grab().save(QDir::current().filePath(name));
}

} // namespace

class TestEndToEndDownloads : public QObject
{
    Q_OBJECT
private slots:
    void thePageShowsAndDrivesTheRunningTerminal()
    {
        PortalProcess portal;
        QVERIFY(portal.isReady());
        const QString first = clipAddress("t101e01.mp4"), second = clipAddress("t101e02.mp4"),
                      third = clipAddress("t101e03.mp4");
        QVERIFY(!first.isEmpty() && !second.isEmpty() && !third.isEmpty());
        RealWindow client(portal.baseUrl());
        QVERIFY(client.started);
        QTRY_VERIFY_WITH_TIMEOUT(AskTerminal({{"cmd", "ping"}}).value("ok").toBool(), 15000);
        // The terminal the client started holds two of the portal's media, fetched from its seeder.
        const QString firstPath = terminalPathOf(first), secondPath = terminalPathOf(second);
        QVERIFY(!firstPath.isEmpty() && !secondPath.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(complete(first) && complete(second), 60000);

        BA1 &window = client.window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.OpenSettingsWindow(1);
        BA3 &settings = window.settingsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        xdotool({"windowactivate", "--sync", QString::number(settings.winId())});
        click(settings.findChild<QLabel *>("d_z_2"));
        QCOMPARE(settings.header(), QString("下载设置"));
        auto *page = settings.findChild<DownloadsPage *>();
        QVERIFY(page && page->isVisible());
        QTableWidget *list = page->list();
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(list->item(0, 1)->text(), QString("100.0%"), 5000);
        QCOMPARE(list->item(0, 0)->text(), QFileInfo(firstPath).fileName());
        QCOMPARE(list->item(1, 0)->text(), QFileInfo(secondPath).fileName());
        QCOMPARE(list->item(1, 1)->text(), QString("100.0%"));

        // Limits and seeding off, typed and clicked, then "应用": the running terminal has them.
        typeInto(page->findChild<QSpinBox *>("max_download"), "300");
        typeInto(page->findChild<QSpinBox *>("max_upload"), "40");
        auto *seed = page->findChild<QCheckBox *>("seed");
        QVERIFY(seed->isChecked());
        click(seed);
        QVERIFY(!seed->isChecked());
        keepShot(&settings, "downloads-page.png");
        click(settings.findChild<QPushButton *>("cmdApply"));
        QTRY_COMPARE_WITH_TIMEOUT(page->note()->text(), QString("设置已应用。"), 5000);
        const QJsonObject status = AskTerminal({{"cmd", "status"}});
        QCOMPARE(status.value("maxDownload").toInt(), 300);
        QCOMPARE(status.value("maxUpload").toInt(), 40);
        QCOMPARE(status.value("seed").toBool(), false);
        const QString config = client.home.file("config.ini");
        QCOMPARE(ReadSetting(config, "Desktop", "max_download", "0"), QString("300"));
        QCOMPARE(ReadSetting(config, "Desktop", "max_upload", "0"), QString("40"));
        QCOMPARE(ReadSetting(config, "Desktop", "seed", "0"), QString("1"));

        // Remove asks as "删除已下载文件" does; no keeps the media, yes deletes it with its file.
        const QString question = "提示：|确定要删除 [" + QFileInfo(firstPath).absolutePath() + "/] 下面的这些文件吗？\r\n\r\n"
            + QFileInfo(firstPath).fileName() + "\r\n";
        client.dialogs.answers = {false};
        click(list->cellWidget(0, 5));
        QTRY_COMPARE_WITH_TIMEOUT(client.dialogs.shown.count(question), 1, 5000);
        QTest::qWait(1500);
        QCOMPARE(list->rowCount(), 2);
        QVERIFY(QFileInfo::exists(firstPath));
        client.dialogs.answers = {true};
        click(list->cellWidget(0, 5));
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 1, 5000);
        QCOMPARE(client.dialogs.shown.count(question), 2);
        QCOMPARE(list->item(0, 0)->text(), QFileInfo(secondPath).fileName());
        QVERIFY(!QFileInfo::exists(firstPath));
        QVERIFY(QFileInfo::exists(secondPath));
        QCOMPARE(AskTerminal({{"cmd", "status"}, {"address", first}}).value("ok").toBool(true), false);

        // A new download folder: the engine's settings file names it, the terminal saves its
        // next media there, the media held stays where it was.
        const QString folder = client.home.file("new downloads");
        typeInto(page->findChild<QLineEdit *>("download_dir"), folder);
        click(settings.findChild<QPushButton *>("cmdApply"));
        QTRY_COMPARE_WITH_TIMEOUT(AskTerminal({{"cmd", "status"}}).value("downloadDir").toString(), folder, 5000);
        QCOMPARE(DownloadPlaces::standard().downloadFolder(), folder + "/");
        QCOMPARE(ReadSetting(config, "Desktop", "download_dir", "0"), folder);
        QCOMPARE(QFileInfo(terminalPathOf(third)).absolutePath(), folder);
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 2, 5000);
        QVERIFY(QFileInfo::exists(secondPath));
        QTRY_VERIFY_WITH_TIMEOUT(complete(third), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(list->item(1, 1)->text(), QString("100.0%"), 5000);
        keepShot(&settings, "downloads-page-new-folder.png");

        // A folder that cannot take downloads is refused with the reason; the one before stays.
        typeInto(page->findChild<QLineEdit *>("download_dir"), "/proc/zorbidud");
        click(settings.findChild<QPushButton *>("cmdApply"));
        QTRY_VERIFY_WITH_TIMEOUT(page->note()->text().contains("/proc/zorbidud"), 5000);
        QTest::qWait(500);
        QCOMPARE(AskTerminal({{"cmd", "status"}}).value("downloadDir").toString(), folder);
        QCOMPARE(ReadSetting(config, "Desktop", "download_dir", "0"), folder);
    }
};

int main(int argc, char **argv)
{
    PrepareEndToEndTest();
    QApplication app(argc, argv);
    TestEndToEndDownloads test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_downloads.moc"
