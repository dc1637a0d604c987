/*
 * Runs Startup against a temporary home folder and a FakePlatform, then checks what a start leaves
 * behind: the six files of the application folder, owner-only permissions, settings flags, the
 * protocol registration and the first network request. It also follows when each web view is made:
 * right after run() only the portal's view exists, and the others appear on its home page, after a
 * timeout or on first use. Repeated starts must leave the folder unchanged and rebuild only
 * missing pages, and a missing player makes run() return false with nothing written.
 */
#include "TempHome.h"
#include "core/files/AppFolder.h"
#include "app/BA1.h"
#include "core/addresses/ServiceAddresses.h"
#include "app/Startup.h"
#include "core/settings/Settings.h"
#include "history/HistoryPage.h"
#include "shell/TitleBar.h"
#include "platform/doubles/FakePlatform.h"

#include <QDir>
#include <QtTest>

namespace {

// Reads the icon bundled as a Qt resource, or returns an empty array if it cannot be opened, so
// the copy in the folder can be compared byte for byte.
QByteArray resourceIcon()
{
    QFile f(":/pages/i.gif");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Maps each plain file name in the folder to its bytes; subfolders are not listed, and files that
// fail to open are left out.
QMap<QString, QByteArray> folderContents(const QString &path)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(path).entryList(QDir::Files)) {
        QFile f(path + '/' + name);
        if (f.open(QIODevice::ReadOnly))
            files.insert(name, f.readAll());
    }
    return files;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void firstStartPreparesTheFolderAndShowsTheWindow()
    {
        TempHome home;
        FakePlatform fake;
        Startup startup(fake.platform(), home.path());
        QVERIFY(startup.run());

        // A first start writes exactly these six files; both data files hold only CRLF, and both
        // history pages are built from that empty record text.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files),
                 QStringList({"c.htm", "config.ini", "date.dat", "date_f.dat", "f.htm", "i.gif"}));
        QCOMPARE(home.read("date.dat"), QByteArray("\r\n"));
        QCOMPARE(home.read("date_f.dat"), QByteArray("\r\n"));
        QCOMPARE(home.read("c.htm"), HistoryPageText("\r\n", false));
        QCOMPARE(home.read("f.htm"), HistoryPageText("\r\n", true));
        QCOMPARE(home.read("i.gif"), resourceIcon());
        QVERIFY(home.read("i.gif").startsWith("GIF89a"));
        // ni_x and s_pao are both written as 2, and the protocol is registered once without any
        // dialog.
        QCOMPARE(ReadSetting(home.file("config.ini"), "S_q", "ni_x", "0"), QString("2"));
        QCOMPARE(ReadSetting(home.file("config.ini"), "S_q", "s_pao", "0"), QString("2"));
        QCOMPARE(fake.protocol.registrations, 1);
        QVERIFY(fake.dialogs.shown.isEmpty());
        QVERIFY(startup.mainWindow()->isVisible());

        // The id read from User/Name goes into the single request sent at start.
        const QString id = ReadSetting(home.file("config.ini"), "User", "Name", "0");
        QCOMPARE(fake.fetcher.sent, QStringList{ServiceBaseUrl() + "tj/tj.asp?id=" + id + "&u_name=0"});
        QCOMPARE(fake.player.last->adPage, ServiceBaseUrl() + "ad/p.htm");

        // The portal's view is made first; the network list in view beside it waits for the
        // portal's home page. The others wait until they are needed and then open their first pages.
        QCOMPARE(fake.webViews.names(), QStringList({"Web1"}));
        // The portal's downloadComplete makes Web3, which opens c.htm, while the portal itself has
        // loaded only its home page ?31.
        emit fake.webViews.view("Web1")->downloadComplete();
        QCOMPARE(fake.webViews.names(), QStringList({"Web1", "Web3"}));
        QCOMPARE(fake.webViews.view("Web1")->loads, QStringList{ServiceBaseUrl() + "?31"});
        QCOMPARE(fake.webViews.view("Web3")->loads.last(), home.file("c.htm"));
        BA1 &window = *startup.mainWindow();
        // Calling web(n) makes a missing view, so asking for 2, 4 and 5 creates them in that
        // order, each with its first page.
        const auto loads = [&window](int number) { return static_cast<FakeWebView *>(window.web(number))->loads; };
        QCOMPARE(loads(2), QStringList{"about:blank"});
        QCOMPARE(loads(4), QStringList{home.file("f.htm")});
        QCOMPARE(loads(5), QStringList{home.file("c.htm")});
        QCOMPARE(fake.webViews.names(), QStringList({"Web1", "Web3", "Web2", "Web4", "Web5"}));
    }

    // The application folder and every file the client keeps there are the user's alone, also
    // when an older copy left them open to others.
    void everythingInTheFolderIsForTheOwnerOnly()
    {
        TempHome home;
        const QString folder = home.file("app");
        QVERIFY(QDir().mkpath(folder));
        // The folder starts readable and listable by group and others, and config.ini readable by
        // them.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        QFile old(folder + "/config.ini");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[S_q]\r\nts=1\r\n");
        old.close();
        QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        // ZORBIDUD_HOME points AppFolder at the test folder.
        qputenv("ZORBIDUD_HOME", folder.toUtf8());
        QCOMPARE(AppFolder(), folder);
        FakePlatform fake;
        Startup startup(fake.platform(), folder);
        QVERIFY(startup.run());

        // The mask keeps owner 0x7000, group 0x0070 and other 0x0007 and drops Qt's User bits
        // 0x0700; the folder must end as owner read, write and execute only, and each file as
        // owner read and write only.
        const QFile::Permissions ownerGroupOther(0x7077);   // the user's own bits are the owner's too
        QCOMPARE(QFile::permissions(folder) & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Hidden is included so that no hidden file can escape the list.
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files, QStringList({"c.htm", "config.ini", "date.dat", "date_f.dat", "f.htm", "i.gif"}));
        for (const QString &name : files)
            QVERIFY2((QFile::permissions(folder + '/' + name) & ownerGroupOther) == (QFile::ReadOwner | QFile::WriteOwner),
                     qPrintable(name));
    }

    void viewMadeLaterIsPlacedHookedAndShown()
    {
        TempHome home;
        FakePlatform fake;
        Startup startup(fake.platform(), home.path());
        QVERIFY(startup.run());
        BA1 &window = *startup.mainWindow();
        emit fake.webViews.view("Web1")->downloadComplete();
        // Web4 is still missing after the portal's home page; clicking npc[12] makes it inside
        // Pic4, sized like Pic5 with 2 px of overhang above and below, showing f.htm.
        QVERIFY(fake.webViews.view("Web4") == nullptr);
        // The user opens the local list: its view is made inside its container, in the
        // container's place, and its links are routed like those of a view made at start.
        window.titleBar().npc_Click(12);
        FakeWebView *local = fake.webViews.view("Web4");
        QVERIFY(local);
        QVERIFY(local->widget()->isVisible());
        QCOMPARE(local->widget()->parentWidget(), window.widgets().Pic4);
        QCOMPARE(local->widget()->geometry(), QRect(0, -2, window.widgets().Pic5->width(), window.widgets().Pic5->height() + 4));
        QCOMPARE(local->loads, QStringList{home.file("f.htm")});
        QVERIFY(local->clickLink("open://1/"));   // a private link never reaches the engine
        QVERIFY(!local->loads.contains("open://1/"));
    }

    void viewShownBesideThePortalWaitsForItsHomePage_data()
    {
        QTest::addColumn<bool>("homePageEnds");
        // The second row relies on a fallback of at most a second, and the 3000 ms try leaves room
        // for it to fire.
        QTest::newRow("until the home page has loaded") << true;
        QTest::newRow("at most a second") << false;
    }
    void viewShownBesideThePortalWaitsForItsHomePage()
    {
        QFETCH(bool, homePageEnds);
        TempHome home;
        FakePlatform fake;
        Startup startup(fake.platform(), home.path());
        QVERIFY(startup.run());
        // After 100 ms neither the home page nor the fallback has fired, so Web3 must still be
        // missing.
        QTest::qWait(100);
        QVERIFY(fake.webViews.view("Web3") == nullptr);
        if (homePageEnds) {
            emit fake.webViews.view("Web1")->downloadComplete();
            QVERIFY(fake.webViews.view("Web3") != nullptr);
        }
        QTRY_VERIFY_WITH_TIMEOUT(fake.webViews.view("Web3") != nullptr, 3000);
        QVERIFY(fake.webViews.view("Web3")->widget()->isVisible());
        QCOMPARE(fake.webViews.view("Web3")->loads.last(), home.file("c.htm"));
        // The views nobody shows still wait for their turn.
        QVERIFY(fake.webViews.view("Web4") == nullptr);
    }

    void secondStartChangesNothing()
    {
        TempHome home;
        {
            FakePlatform fake;
            Startup first(fake.platform(), home.path());
            QVERIFY(first.run());
        }
        // Snapshot of the first start's files; the second start must leave every byte as it was
        // and register nothing.
        const auto before = folderContents(home.path());
        FakePlatform fake;
        Startup second(fake.platform(), home.path());
        QVERIFY(second.run());
        QCOMPARE(folderContents(home.path()), before);
        QCOMPARE(fake.protocol.registrations, 0);
    }

    void onlyMissingPagesAreRebuilt()
    {
        TempHome home;
        {
            FakePlatform fake;
            Startup first(fake.platform(), home.path());
            QVERIFY(first.run());
        }
        // date.dat gets a record, f.htm gets its own text and c.htm is deleted; only c.htm is
        // rebuilt, from the new records, and the existing f.htm is kept even though it no longer
        // matches them.
        home.write("date.dat", "5|%u5927|e|u|0|1|0\r\n");
        home.write("f.htm", "my own page");
        QFile::remove(home.file("c.htm"));
        FakePlatform fake;
        Startup again(fake.platform(), home.path());
        QVERIFY(again.run());
        QCOMPARE(home.read("c.htm"), HistoryPageText("5|%u5927|e|u|0|1|0\r\n", false));
        QCOMPARE(home.read("f.htm"), QByteArray("my own page"));
    }

    void changedProtocolFlagRegistersAgain()
    {
        TempHome home;
        // ni_x=1 differs from the 2 written after registering, so this start registers again and
        // stores 2.
        home.write("config.ini", "[S_q]\r\nni_x=1\r\n");
        FakePlatform fake;
        Startup startup(fake.platform(), home.path());
        QVERIFY(startup.run());
        QCOMPARE(fake.protocol.registrations, 1);
        QCOMPARE(ReadSetting(home.file("config.ini"), "S_q", "ni_x", "0"), QString("2"));
    }

    void savedSizeIsRestoredOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("restore");
        QTest::addColumn<QSize>("expected");
        // With s_size=2 the saved 15000 x 9000 twips give 1000 x 600 at 15 twips per pixel; with 1
        // the saved size is ignored and the window gets 904 x 565.
        QTest::newRow("on") << "2" << QSize(1000, 600);
        QTest::newRow("off") << "1" << QSize(904, 565);
    }
    void savedSizeIsRestoredOnlyWhenAsked()
    {
        QFETCH(QString, restore);
        QFETCH(QSize, expected);
        TempHome home;
        home.write("config.ini", ("[S_q]\r\nh_w=15000\r\nh_h=9000\r\ns_size=" + restore + "\r\n").toUtf8());
        FakePlatform fake;
        Startup startup(fake.platform(), home.path());
        QVERIFY(startup.run());
        QCOMPARE(startup.mainWindow()->size(), expected);
    }

    void missingPlayerOffersItsDownloadAndEnds_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void missingPlayerOffersItsDownloadAndEnds()
    {
        QFETCH(bool, yes);
        TempHome home;
        FakePlatform fake;
        // The player is reported missing, and the fake answers the single question with yes or no.
        fake.player.available = false;
        fake.dialogs.answers = {yes};
        Startup startup(fake.platform(), home.path());
        // run() fails either way; only yes opens the player download address, and the folder stays
        // empty with no portal view made.
        QVERIFY(!startup.run());
        QCOMPARE(fake.dialogs.shown, QStringList{Startup::PlayerMissingTitle() + '|' + Startup::PlayerMissingText()});
        QCOMPARE(fake.desktop.urls, yes ? QStringList{PlayerDownloadUrl()} : QStringList());
        QVERIFY(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(fake.webViews.view("Web1") == nullptr);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
