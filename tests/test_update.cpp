// The version notice and the upgrade question, at start and from the main menu.
#include "MainWindowFixture.h"
#include "core/addresses/ServiceAddresses.h"
#include "shell/PopupMenus.h"
#include "update/UpdateCheck.h"
#include "update/UpdateDecision.h"

#include <QAction>

namespace {
// %1 is filled with the published version, e.g. "3.2".
const QString Question = QStringLiteral("检测到最新版本 %1 ,你需要现在升级吗？");
}

class TestUpdate : public QObject
{
    Q_OBJECT
private slots:
    void notices_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("version");
        // The version is the text between the "====" markers. Rows expect ShouldAsk to compare it
        // as text with the trimmed current version " 3.1 ": "3.10" and "beta" ask, "3.1" and "0"
        // do not.
        QTest::newRow("newer") << "====3.2====" << true << true << "3.2";
        QTest::newRow("same") << "====3.1====" << true << false << "3.1";
        QTest::newRow("textually different number") << "====3.10====" << true << true << "3.10";
        QTest::newRow("zero") << "====0====" << true << false << "0";
        QTest::newRow("empty version") << "========" << true << true << "";
        QTest::newRow("not a number") << "====beta====" << true << true << "beta";
        QTest::newRow("no marker") << "3.2" << false << false << "";
        QTest::newRow("nothing") << "" << false << false << "";
    }
    void notices()
    {
        QFETCH(QString, notice);
        QFETCH(bool, valid);
        QFETCH(bool, asks);
        QFETCH(QString, version);
        const auto published = UpdateDecision::PublishedVersion(notice);
        QCOMPARE(published.has_value(), valid);
        if (valid) {
            QCOMPARE(*published, version);
            QCOMPARE(UpdateDecision::ShouldAsk(*published, " 3.1 "), asks);
        }
    }

    void startCheckAsksAndUpgrades_data()
    {
        QTest::addColumn<bool>("updaterThere");
        QTest::newRow("download page") << false;
        QTest::newRow("updater in the folder") << true;
    }
    void startCheckAsksAndUpgrades()
    {
        QFETCH(bool, updaterThere);
        MainWindowFixture f;
        // The start check waits on a 6-second timer that is running after construction and stops
        // once it fires.
        QVERIFY(f.window->timer5().isActive());
        QCOMPARE(f.window->timer5().interval(), 6000);
        if (updaterThere) {
            // With an executable "update" in the home folder, accepting runs it; otherwise the
            // download page opens. The client quits either way.
            f.home.write("update", "#!/bin/sh\n");
            QFile::setPermissions(f.home.file("update"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        f.fake.fetcher.replies.insert(ServiceBaseUrl() + "ad/ban.txt", "====3.2====");
        // Dialog answers are used in order; true accepts.
        f.fake.dialogs.answers = {true};
        f.window->updateCheck().Timer5_Timer();
        QVERIFY(!f.window->timer5().isActive());
        QCOMPARE(f.fake.dialogs.shown, QStringList{"Zorbidud提示：|" + Question.arg("3.2")});
        QCOMPARE(f.fake.processes.started, updaterThere ? QStringList{f.home.file("update")} : QStringList());
        QCOMPARE(f.fake.desktop.urls, updaterThere ? QStringList() : QStringList{UpdateDownloadUrl()});
        QVERIFY(!f.window->isVisible());   // the client quit
    }

    void menuEntryAsksAgainOrSaysThisIsTheNewest()
    {
        MainWindowFixture f;
        // Before any notice is fetched, the menu only says this is the newest version.
        f.window->menus().shengji->trigger();   // nothing fetched yet
        QCOMPARE(f.fake.dialogs.shown, QStringList{"提示：|你现在使用的是最新版本，无需升级！"});

        f.fake.fetcher.replies.insert(ServiceBaseUrl() + "ad/ban.txt", "====3.2====");
        // The start check uses false and declines; the menu then uses true and opens setup.asp.
        f.fake.dialogs.answers = {false, true};
        f.window->updateCheck().Timer5_Timer();
        QVERIFY(f.fake.desktop.urls.isEmpty());
        f.window->menus().shengji->trigger();
        QCOMPARE(f.fake.dialogs.shown.last(), "提示：|" + Question.arg("3.2"));
        QCOMPARE(f.fake.desktop.urls, QStringList{ServiceBaseUrl() + "setup.asp"});
    }

    void deadPortalAsksNothing()
    {
        MainWindowFixture f;
        // No reply is set for ban.txt: no dialog is shown and the window stays.
        f.window->updateCheck().Timer5_Timer();
        QVERIFY(f.fake.dialogs.shown.isEmpty());
        QVERIFY(f.window->isVisible());
    }
};

QTEST_MAIN(TestUpdate)
#include "test_update.moc"
