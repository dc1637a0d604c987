// The portal's text services in-process: next episode, accounts, statistics,
// version notice and the test control, with their byte-exact replies.
#include "PortalTestKit.h"
#include "site/Portal.h"
#include "site/TestControl.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace PortalTestKit;

// Each test function and each data row runs between init and cleanup, so every row gets a new
// Portal and an empty account store, and no releases, control modes or version changes carry over.
class TestPortalServices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;
    // Built anew in init and reset before cleanup deletes the database file;
    // passwordsAreStoredOnlyAsSaltedHashes resets it early so the file can be read directly.
    std::unique_ptr<Portal> m_portal;

    // Passes a GET for target straight to Portal::handle, with no socket, and keeps only the body;
    // tests that check status, content type, delay or drop call handle themselves.
    QByteArray reply(const QByteArray &target)
    {
        return m_portal->handle(get(target)).body;
    }

    // Builds the client's escape form of a value for use in a query; toLatin1 keeps it intact only
    // if EscapeText yields Latin-1 characters, which the rows with Chinese names rely on.
    static QByteArray esc(const QString &text) { return EscapeText(text).toLatin1(); }

private slots:
    void init()
    {
        // The version passed here is what ban.txt reports until /admin/version changes it; the
        // data directory outlives each test, and only portal.sqlite is removed.
        m_portal = std::make_unique<Portal>(m_data.path(), QStringLiteral("3.1"));
        // Called before open on every run; the /admin/ requests used by later tests rely on a
        // portal set up this way.
        m_portal->allowTestControl(AdminToken);
        QString error;
        // On failure the test stops with the portal's own error text rather than a bare false.
        QVERIFY2(m_portal->open(&error), qPrintable(error));
    }
    void cleanup()
    {
        // The portal goes first so the database is closed before its file is deleted; the next
        // init then opens an empty store.
        m_portal.reset();
        QFile::remove(m_data.filePath(QStringLiteral("portal.sqlite")));
    }

    // Each row pairs an h.asp query with the exact body: an escaped episode label, "$", then a
    // clip address; "1" when there is no next episode; "0" when the next one exists but is not out
    // yet.
    void nextEpisode_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QByteArray>("expected");
        // Clips of the client's own player are under /qvod/, those of the web player under /media/.
        const QByteArray player = "$http://127.0.0.1:8431/qvod/";
        // The prefix depends on title and source: 101 with v=0 gets /qvod/, 101 with v=1 gets
        // /media/, and 104 with v=0 gets /media/.
        const QByteArray media = "$http://127.0.0.1:8431/media/";
        // v1 is the episode just watched, so v1=1 yields episode 02 and t101e02.mp4; in the next
        // row v1=5 yields 06. The number is v1 plus one, padded to two digits.
        QTest::newRow("second episode") << QByteArray("id=101&v=0&v1=1") << "%u7B2C02%u96C6" + player + "t101e02.mp4";
        QTest::newRow("second source") << QByteArray("id=101&v=1&v1=5") << "%u7B2C06%u96C6" + media + "t101e06.mp4";
        QTest::newRow("from nothing to the first") << QByteArray("id=102&v=0&v1=0") << "%u7B2C01%u96C6" + player + "t102e01.mp4";
        QTest::newRow("title with a hyphen") << QByteArray("id=102&v=0&v1=3") << "%u7B2C04%u96C6" + player + "t102e04.mp4";
        // v1=6 answers "1", so 6 is the last episode of 101; the next row shows that v1 far past
        // the end is also "1", not an error.
        QTest::newRow("last episode") << QByteArray("id=101&v=0&v1=6") << QByteArray("1");
        QTest::newRow("past the end") << QByteArray("id=102&v=0&v1=40") << QByteArray("1");
        QTest::newRow("film") << QByteArray("id=201&v=0&v1=1") << QByteArray("1");
        // Title 103 is airing: after v1=2, episode 3 is out, but after v1=3, episode 4 is not,
        // which gives "0" rather than "1".
        QTest::newRow("airing, out") << QByteArray("id=103&v=0&v1=2") << "%u7B2C03%u96C6" + player + "t103e03.mp4";
        QTest::newRow("airing, not out yet") << QByteArray("id=103&v=0&v1=3") << QByteArray("0");
        QTest::newRow("airing, final episode") << QByteArray("id=103&v=0&v1=6") << QByteArray("1");
        // The same lookup with its keys in another order, so parameters are found by name, not by
        // position.
        QTest::newRow("keys in another order") << QByteArray("v1=1&v=0&id=104") << "%u7B2C02%u96C6" + media + "t104e02.mp4";
    }
    // Every row, including "no next episode", is a 200 text/plain UTF-8 reply; the answer lies in
    // the body alone.
    void nextEpisode()
    {
        QFETCH(QByteArray, query);
        QFETCH(QByteArray, expected);
        const HttpResponse response = m_portal->handle(get("/h.asp?" + query));
        QCOMPARE(response.status, 200);
        QCOMPARE(response.contentType, QByteArray("text/plain; charset=utf-8"));
        QCOMPARE(response.body, expected);
    }

    void nextEpisodeReplyMakesAPlayableLink()
    {
        const QString reply = QString::fromUtf8(this->reply("/h.asp?id=101&v=0&v1=1"));
        // Exactly two parts, so neither the label nor the address may contain a "$" of its own.
        const QStringList parts = reply.split(u'$');
        QCOMPARE(parts.size(), 2);
        QCOMPARE(UnescapeText(parts[0]), QStringLiteral("第02集"));
        const QUrl media(parts[1]);
        QCOMPARE(media.scheme(), QStringLiteral("http"));
        // Escaping the address again still brings in no "$", so it cannot split the reply.
        QVERIFY(!EscapeText(parts[1]).contains(u'$'));
        // The address is one the portal serves.
        QDir().mkpath(m_data.filePath(QStringLiteral("media")));
        QFile clip(m_data.filePath(QStringLiteral("media/t101e02.mp4")));
        QVERIFY(clip.open(QIODevice::WriteOnly));
        clip.write("clip");
        clip.close();
        QCOMPARE(m_portal->handle(get(media.path().toLatin1())).status, 200);
    }

    // Rows the client must take as a failed lookup: missing keys, letters, broken escapes, unknown
    // title or source, negative numbers, numbers too large, and a query of over 7000 bytes.
    void nextEpisodeRejectsMalformedLookups_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("id only") << QByteArray("id=101");
        QTest::newRow("letters") << QByteArray("id=abc&v=0&v1=1");
        QTest::newRow("bad escapes") << QByteArray("id=%u&v=%&v1=%zz");
        QTest::newRow("unknown title") << QByteArray("id=999&v=0&v1=1");
        QTest::newRow("no such source") << QByteArray("id=101&v=5&v1=1");
        QTest::newRow("negative source") << QByteArray("id=101&v=-1&v1=1");
        QTest::newRow("negative episode") << QByteArray("id=101&v=0&v1=-3");
        // Twenty nines is about 1e20, beyond even an unsigned 64-bit value (about 1.8e19), so the
        // episode number cannot be parsed into any integer type.
        QTest::newRow("huge numbers") << QByteArray("id=101&v=0&v1=99999999999999999999");
        // replace works only on "v1=1", since the 7000 x's hold no such text, so this row is both
        // oversized and has a non-numeric episode.
        QTest::newRow("huge query") << QByteArray("id=101&v=0&v1=1&x=" + QByteArray(7000, 'x')).replace("v1=1", "v1=q");
    }
    void nextEpisodeRejectsMalformedLookups()
    {
        QFETCH(QByteArray, query);
        const HttpResponse response = m_portal->handle(get("/h.asp?" + query));
        // Failures still answer 200; only the body carries the failure.
        QCOMPARE(response.status, 200);
        // The client counts anything but "0", "1" or a text with "$" as a failed lookup.
        QVERIFY(!response.body.isEmpty());
        QVERIFY(response.body != "0" && response.body != "1");
        QVERIFY(!response.body.contains('$'));
    }

    // Release and reset must change which episodes count as out, and reset must undo a release.
    void releasingAnEpisodeOfTheAiringSeries()
    {
        QCOMPARE(reply("/h.asp?id=103&v=0&v1=3"), QByteArray("0"));
        // Before this, after v1=2 episode 3 was out and after v1=3 episode 4 was not, so three
        // were released; the reply "4" is the new count, and episode 4 then resolves.
        QCOMPARE(reply("/admin/release?id=103"), QByteArray("4"));
        QVERIFY(reply("/h.asp?id=103&v=0&v1=3").endsWith("/qvod/t103e04.mp4"));
        QCOMPARE(reply("/h.asp?id=103&v=0&v1=4"), QByteArray("0"));
        QCOMPARE(m_portal->handle(get("/admin/release?id=101")).status, 404); // finished series
        // After reset the count is back to three, so the following lookup again gives "0".
        QCOMPARE(reply("/admin/reset"), QByteArray("ok"));
        QCOMPARE(reply("/h.asp?id=103&v=0&v1=3"), QByteArray("0"));
    }

    // "0" means registered and "3" means refused input. The rows set the bounds: a name of 3 to 10
    // characters, a password of 6 to 16; lower-case letters, digits, underscore, Chinese
    // characters and the grave accent pass; upper case, "!", apostrophe, space and empty input
    // fail.
    void registration_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("letters digits underscore") << "zhang_3" << "secret12" << QByteArray("0");
        QTest::newRow("chinese name") << "张三丰" << "mima_123" << QByteArray("0");
        QTest::newRow("grave accent") << "a`b" << "abcdef" << QByteArray("0");
        QTest::newRow("shortest lengths") << "abc" << "abcdef" << QByteArray("0");
        QTest::newRow("longest lengths") << "abcdefghij" << "abcdefghijklmnop" << QByteArray("0");
        QTest::newRow("name too short") << "ab" << "abcdef" << QByteArray("3");
        QTest::newRow("name too long") << "abcdefghijk" << "abcdef" << QByteArray("3");
        QTest::newRow("password too short") << "abc" << "abcde" << QByteArray("3");
        QTest::newRow("password too long") << "abc" << "abcdefghijklmnopq" << QByteArray("3");
        QTest::newRow("upper case") << "Abc" << "abcdef" << QByteArray("3");
        QTest::newRow("punctuation in password") << "abc" << "abcdef!" << QByteArray("3");
        QTest::newRow("apostrophe") << "a'bc" << "abcdef" << QByteArray("3");
        QTest::newRow("space") << "a bc" << "abcdef" << QByteArray("3");
        QTest::newRow("empty") << "" << "" << QByteArray("3");
    }
    void registration()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QByteArray, expected);
        // Values are escaped with esc, as the client sends them; after "0", a login with the same
        // pair and tt must give "1".
        QCOMPARE(reply("/tj/reg.asp?user=" + esc(name) + "&mima=" + esc(password) + "&tt=inst-1"), expected);
        if (expected == "0")
            QCOMPARE(reply("/tj/dl.asp?ac=dl&user=" + esc(name) + "&mima=" + esc(password) + "&tt=inst-1"), QByteArray("1"));
    }

    // The codes are checked in this order: input first, then name, then installation.
    void registrationCodesInOrder()
    {
        QCOMPARE(reply("/tj/reg.asp?user=lisi&mima=abcdef&tt=A1"), QByteArray("0"));
        // A taken name gives "1" even from another tt value.
        QCOMPARE(reply("/tj/reg.asp?user=lisi&mima=zzzzzz&tt=B2"), QByteArray("1"));  // name taken
        // The same tt A1 with a new name gives "2".
        QCOMPARE(reply("/tj/reg.asp?user=wangwu&mima=abcdef&tt=A1"), QByteArray("2")); // installation registered before
        // "Bad" from A1 gets "3", not "2", so the input check comes before the installation check.
        QCOMPARE(reply("/tj/reg.asp?user=Bad&mima=abcdef&tt=A1"), QByteArray("3"));    // input checked first
        // An installation without an id ("0") may register more than once.
        QCOMPARE(reply("/tj/reg.asp?user=zhao1&mima=abcdef&tt=0"), QByteArray("0"));
        QCOMPARE(reply("/tj/reg.asp?user=zhao2&mima=abcdef&tt=0"), QByteArray("0"));
    }

    // Login codes: "1" success, "2" wrong password, "0" unknown account, "3" refused input. tt
    // does not bind a login: tt=0 also gives "1". Refused input answers "3" before any lookup, so
    // "Lisi" is never reported as unknown.
    void login_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("right password") << QByteArray("user=lisi&mima=abcdef&tt=A1") << QByteArray("1");
        QTest::newRow("from another installation") << QByteArray("user=lisi&mima=abcdef&tt=0") << QByteArray("1");
        QTest::newRow("wrong password") << QByteArray("user=lisi&mima=abcdeg&tt=A1") << QByteArray("2");
        QTest::newRow("unknown account") << QByteArray("user=nobody&mima=abcdef&tt=A1") << QByteArray("0");
        QTest::newRow("upper case") << QByteArray("user=Lisi&mima=abcdef&tt=A1") << QByteArray("3");
        QTest::newRow("empty password") << QByteArray("user=lisi&mima=&tt=A1") << QByteArray("3");
        QTest::newRow("no keys") << QByteArray() << QByteArray("3");
        // %21 decodes to "!", which a name may not hold; with %zz the "%" stays and is refused
        // too.
        QTest::newRow("illegal character") << QByteArray("user=li%21si&mima=abcdef&tt=A1") << QByteArray("3");
        QTest::newRow("bad escape stays literal") << QByteArray("user=li%zz&mima=abcdef&tt=A1") << QByteArray("3");
        QTest::newRow("huge name") << "user=" + QByteArray(7000, 'a') + "&mima=abcdef" << QByteArray("3");
    }
    void login()
    {
        QFETCH(QByteArray, query);
        QFETCH(QByteArray, expected);
        // Each row has a fresh store, so lisi is registered again first.
        QCOMPARE(reply("/tj/reg.asp?user=lisi&mima=abcdef&tt=A1"), QByteArray("0"));
        QCOMPARE(reply("/tj/dl.asp?ac=dl&" + query), expected);
    }

    // QUrl re-encodes the "%" of each escape as "%25", so the portal sees a name with "%" in it
    // and answers "3"; the same text sent as written registers and logs in.
    void accountRequestsReencodedByQUrlAreRefused()
    {
        // The escape form is read as sent; what QUrl makes of it ("%25u…") is no name.
        const QString name = EscapeText(QStringLiteral("张三丰")), password = EscapeText(QStringLiteral("mima_123"));
        const QByteArray registration = targetThroughQUrl(QStringLiteral("/tj/reg.asp?user=%1&mima=%2&tt=PC-1").arg(name, password));
        QVERIFY(registration.contains("%25u"));
        QCOMPARE(reply(registration), QByteArray("3"));
        QCOMPARE(reply("/tj/reg.asp?user=" + name.toLatin1() + "&mima=" + password.toLatin1() + "&tt=PC-1"), QByteArray("0"));
        QCOMPARE(reply("/tj/dl.asp?ac=dl&user=" + name.toLatin1() + "&mima=" + password.toLatin1() + "&tt=PC-1"), QByteArray("1"));
        QCOMPARE(reply(targetThroughQUrl(QStringLiteral("/tj/dl.asp?ac=dl&user=%1&mima=%2&tt=PC-1").arg(name, password))),
                 QByteArray("3"));
        // An account text with a "%" of its own is still refused, however it was encoded.
        QCOMPARE(reply("/tj/dl.asp?ac=dl&user=ab%2525&mima=abcdef"), QByteArray("3"));
    }

    // In strict mode, targets that show re-encoding (a "%25" before an escape, bars sent as %7C,
    // lower-case hex, "%25" in the path) answer 404, while the forms as written answer 200. The
    // tracker row shows that a binary info_hash on /announce, lower-case %7c included, is still
    // accepted.
    void strictModeFindsNoReencodedAddress_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("strictStatus");
        QTest::newRow("play page as written") << QByteArray("/pp.htm?101-1-1-%u661F%u8FB0-11") << 200;
        QTest::newRow("play page through QUrl") << QByteArray("/pp.htm?101-1-1-%25u661F%25u8FB0-11") << 404;
        QTest::newRow("web player as written")
            << QByteArray("/ozla.htm?html5|http%3A//127.0.0.1%3A8431/media/t101e01.mp4|%u7B2C01%u96C6|%u661F") << 200;
        QTest::newRow("web player, bars encoded")
            << QByteArray("/ozla.htm?html5%7Chttp%3A//127.0.0.1%3A8431/media/t101e01.mp4%7C%u7B2C01%7C%u661F") << 404;
        QTest::newRow("web player, escapes encoded again")
            << QByteArray("/ozla.htm?html5|http%253A//127.0.0.1%253A8431/media/t101e01.mp4|x|y") << 404;
        QTest::newRow("lower-case hex") << QByteArray("/h.asp?id=101&v=0&v1=1&x=%7c") << 404;
        QTest::newRow("in the path") << QByteArray("/%25u661F.htm") << 404;
        QTest::newRow("next episode") << QByteArray("/h.asp?id=101&v=0&v1=1") << 200;
        QTest::newRow("account with a Chinese name") << QByteArray("/tj/dl.asp?ac=dl&user=%u5F20&mima=abcdef") << 200;
        QTest::newRow("statistics through QUrl") << QByteArray("/tj/tj.asp?id=PC-1&u_name=%25u5F20") << 404;
        QTest::newRow("tracker, a binary info-hash holding |")
            << QByteArray("/announce?info_hash=%3d%ce%a2%a7%1e_%1e%7c%24%ca%f7%031%93%c6%a4%ee%27%cf%ab"
                          "&peer_id=-LT2080-9aUPtsAEWYD.&port=46119&uploaded=0&downloaded=0&left=0&compact=1")
            << 200;
    }
    void strictModeFindsNoReencodedAddress()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, strictStatus);
        // The status without strict mode is taken first; a row expecting 200 must get 200 both
        // ways, while rows expecting 404 do not check the usual status.
        const int usual = m_portal->handle(get(target)).status;
        m_portal->setStrict(true);
        const HttpResponse strict = m_portal->handle(get(target));
        m_portal->setStrict(false);
        QCOMPARE(strict.status, strictStatus);
        if (strictStatus == 200)
            QCOMPARE(usual, 200);
    }

    // For ac=zz, an unknown or empty name gives "5"; for a registered name the reply holds a fixed
    // phrase and a new eight-character password of lower-case letters and digits, the old one no
    // longer works and the new one does.
    void passwordRecoveryIssuesANewPassword()
    {
        QCOMPARE(reply("/tj/reg.asp?user=" + esc(QStringLiteral("王小明")) + "&mima=oldpass1&tt=A1"), QByteArray("0"));
        QCOMPARE(reply("/tj/dl.asp?ac=zz&user=nobody&tt=A1"), QByteArray("5"));
        QCOMPARE(reply("/tj/dl.asp?ac=zz&user=&tt=A1"), QByteArray("5"));

        const QString answer = QString::fromUtf8(reply("/tj/dl.asp?ac=zz&user=" + esc(QStringLiteral("王小明")) + "&tt=A1"));
        QVERIFY2(answer.contains(QStringLiteral("你的密码为")), qPrintable(answer));
        QVERIFY(!answer.contains(QStringLiteral("oldpass1")));
        // The first run of eight such characters is taken as the new password; the fixed phrase
        // has none, so it cannot match there.
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("([a-z0-9]{8})")).match(answer);
        QVERIFY(match.hasMatch());
        const QByteArray fresh = match.captured(1).toLatin1();
        QCOMPARE(reply("/tj/dl.asp?ac=dl&user=" + esc(QStringLiteral("王小明")) + "&mima=oldpass1&tt=A1"), QByteArray("2"));
        QCOMPARE(reply("/tj/dl.asp?ac=dl&user=" + esc(QStringLiteral("王小明")) + "&mima=" + fresh + "&tt=A1"), QByteArray("1"));
    }

    // Knowing an account's name is not enough: only the installation that registered it
    // gets a new password; anyone else hears "unknown account" and the password stays.
    void passwordRecoveryOnlyForTheRegisteringInstallation_data()
    {
        QTest::addColumn<QByteArray>("tt");
        QTest::newRow("another installation") << QByteArray("B2");
        QTest::newRow("no installation id") << QByteArray("0");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("missing") << QByteArray("-");
        QTest::newRow("same id in other letters") << QByteArray("a1");
    }
    // zhangsan is registered from A1 and nobodys from tt=0. For every tt in the rows, both
    // recovery requests get "5" and both old passwords still log in, so tt=0 never qualifies and
    // "a1" does not match "A1".
    void passwordRecoveryOnlyForTheRegisteringInstallation()
    {
        QFETCH(QByteArray, tt);
        QCOMPARE(reply("/tj/reg.asp?user=zhangsan&mima=keepthis1&tt=A1"), QByteArray("0"));
        QCOMPARE(reply("/tj/reg.asp?user=nobodys&mima=keepthis2&tt=0"), QByteArray("0"));
        // "-" in a row means leaving tt out entirely, unlike the empty row, which sends "tt=".
        const QByteArray ttPart = tt == "-" ? QByteArray() : "&tt=" + tt;
        QCOMPARE(reply("/tj/dl.asp?ac=zz&user=zhangsan" + ttPart), QByteArray("5"));
        QCOMPARE(reply("/tj/dl.asp?ac=zz&user=nobodys" + ttPart), QByteArray("5"));
        QCOMPARE(reply("/tj/dl.asp?ac=dl&user=zhangsan&mima=keepthis1&tt=A1"), QByteArray("1"));
        QCOMPARE(reply("/tj/dl.asp?ac=dl&user=nobodys&mima=keepthis2&tt=0"), QByteArray("1"));
    }

    // An unknown ac gets a reply that is neither empty nor one of the account codes, so it cannot
    // be misread as a result.
    void unknownAccountActionIsNoCode()
    {
        const QByteArray answer = reply("/tj/dl.asp?ac=xx&user=lisi");
        QVERIFY(!QList<QByteArray>({"0", "1", "2", "3", "5", ""}).contains(answer));
    }

    // Two accounts share one password; the raw file must hold the name but not the password, and
    // the salt and hash must differ from row to row.
    void passwordsAreStoredOnlyAsSaltedHashes()
    {
        QCOMPARE(reply("/tj/reg.asp?user=alpha&mima=samepass1&tt=A1"), QByteArray("0"));
        QCOMPARE(reply("/tj/reg.asp?user=beta&mima=samepass1&tt=B1"), QByteArray("0"));
        m_portal.reset(); // closes the database
        QFile file(m_data.filePath(QStringLiteral("portal.sqlite")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        QVERIFY(stored.contains("alpha"));
        QVERIFY(!stored.contains("samepass1"));

        // A separate named connection, so it does not use the default connection name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(file.fileName());
        QVERIFY(db.open());
        QSqlQuery query(QStringLiteral("SELECT salt, hash FROM accounts ORDER BY name"), db);
        QList<QByteArray> salts, hashes;
        while (query.next()) {
            salts << query.value(0).toByteArray();
            hashes << query.value(1).toByteArray();
        }
        QCOMPARE(salts.size(), 2);
        QVERIFY(salts[0] != salts[1]);
        QVERIFY(hashes[0] != hashes[1]); // same password, different salt
        // Query finished, connection closed and handle dropped before removeDatabase; Qt warns if
        // a connection is removed while still in use.
        query.finish();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    }

    // Reports are counted by id whatever u_name is: PC-7 reported twice shows 2 on its home page,
    // while PC-9, never reported, shows 0.
    void statisticsAreCountedPerInstallation()
    {
        QCOMPARE(reply("/tj/tj.asp?id=PC-7&u_name=0"), QByteArray("ok"));
        QCOMPARE(reply("/tj/tj.asp?id=PC-7&u_name=lisi"), QByteArray("ok"));
        QCOMPARE(reply("/tj/tj.asp?id=PC-8&u_name=0"), QByteArray("ok"));
        QVERIFY(bodyText(m_portal->handle(get("/book/index.asp?key=home&user=PC-7"))).contains(QStringLiteral("已访问本站 2 次")));
        QVERIFY(bodyText(m_portal->handle(get("/book/index.asp?key=home&user=PC-9"))).contains(QStringLiteral("已访问本站 0 次")));
    }

    // ban.txt wraps the version in four "=" on each side: "3.1" becomes "====3.1====" and an empty
    // version "========"; /admin/version changes it at once, and the setup page shows it too.
    void versionNotice()
    {
        QCOMPARE(reply("/ad/ban.txt"), QByteArray("====3.1===="));
        QCOMPARE(reply("/admin/version?v=3.2"), QByteArray("ok"));
        QCOMPARE(reply("/ad/ban.txt"), QByteArray("====3.2===="));
        QVERIFY(bodyText(m_portal->handle(get("/setup.asp"))).contains(QStringLiteral("3.2")));
        QCOMPARE(reply("/admin/version?v="), QByteArray("ok"));
        QCOMPARE(reply("/ad/ban.txt"), QByteArray("========"));
        // "3.10" stays as written, not cut to "3.1", and the empty version set just before does
        // not carry over to a new Portal on the same directory.
        Portal other(m_data.path(), QStringLiteral("3.10"));
        QCOMPARE(other.handle(get("/ad/ban.txt")).body, QByteArray("====3.10===="));
    }

    // Each row sets one mode for h.asp and expects the reply to the query for 101 after episode 6,
    // normally "1": fail gives 500, garbage and empty bend the body, drop sets the drop flag, slow
    // adds a 5000 ms delay unless delay is given, and normal leaves it as it was.
    void testControlBendsAnswers_data()
    {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QByteArray>("body"); // "*" for anything that is not a valid reply
        QTest::newRow("fail") << QByteArray("mode=fail") << 500 << 0 << false << QByteArray("*");
        QTest::newRow("garbage") << QByteArray("mode=garbage") << 200 << 0 << false << QByteArray("*");
        QTest::newRow("empty") << QByteArray("mode=empty") << 200 << 0 << false << QByteArray();
        QTest::newRow("drop") << QByteArray("mode=drop") << 200 << 0 << true << QByteArray("*");
        QTest::newRow("slow") << QByteArray("mode=slow") << 200 << 5000 << false << QByteArray("1");
        QTest::newRow("slow with delay") << QByteArray("mode=slow&delay=250") << 200 << 250 << false << QByteArray("1");
        QTest::newRow("garbage, late") << QByteArray("mode=garbage&delay=100") << 200 << 100 << false << QByteArray("*");
        QTest::newRow("normal") << QByteArray("mode=normal") << 200 << 0 << false << QByteArray("1");
    }
    void testControlBendsAnswers()
    {
        QFETCH(QByteArray, control);
        QFETCH(int, status);
        QFETCH(int, delay);
        QFETCH(bool, drop);
        QFETCH(QByteArray, body);
        QCOMPARE(m_portal->handle(get("/admin/control?path=h.asp&" + control)).status, 200);
        const HttpResponse response = m_portal->handle(get("/h.asp?id=101&v=0&v1=6"));
        QCOMPARE(response.status, status);
        QCOMPARE(response.delayMs, delay);
        QCOMPARE(response.drop, drop);
        // "*" rows must look like no valid reply: not "0", not "1", no "$".
        if (!drop && body == "*")
            QVERIFY(response.body != "0" && response.body != "1" && !response.body.contains('$'));
        else if (!drop) // a dropped answer never reaches the client
            QCOMPARE(response.body, body);
        // Only the chosen path is affected, and the admin requests never are.
        QCOMPARE(reply("/ad/ban.txt"), QByteArray("====3.1===="));
        QCOMPARE(reply("/admin/ping"), QByteArray("pong"));
        // reset clears the mode, so h.asp answers "1" again.
        QCOMPARE(reply("/admin/reset"), QByteArray("ok"));
        QCOMPARE(reply("/h.asp?id=101&v=0&v1=6"), QByteArray("1"));
    }

    // The control can also target the home page, seen through "/?31", and /admin/state then names
    // it; an unknown mode or a missing path gives 400, and an unknown admin request gives 404.
    void testControlOfTheHomePageAndItsRules()
    {
        QCOMPARE(m_portal->handle(get("/admin/control?path=home&mode=fail")).status, 200);
        QCOMPARE(m_portal->handle(get("/?31")).status, 500);
        QVERIFY(reply("/admin/state").contains("\"home\""));
        QCOMPARE(m_portal->handle(get("/admin/control?path=h.asp&mode=explode")).status, 400);
        QCOMPARE(m_portal->handle(get("/admin/control?mode=fail")).status, 400);
        QCOMPARE(m_portal->handle(get("/admin/nothing")).status, 404);

        TestControl control;
        // The text form is path=mode with an optional ":delay"; a missing "=", an unknown mode, a
        // non-numeric delay or an empty path is refused.
        QVERIFY(control.setFromText(QStringLiteral("tj/dl.asp=slow:1500")));
        QVERIFY(control.setFromText(QStringLiteral("ad/ban.txt=garbage")));
        QVERIFY(!control.setFromText(QStringLiteral("h.asp")));
        QVERIFY(!control.setFromText(QStringLiteral("h.asp=fast")));
        QVERIFY(!control.setFromText(QStringLiteral("h.asp=slow:soon")));
        QVERIFY(!control.setFromText(QStringLiteral("=fail")));
        HttpResponse slow = HttpResponse::text(200, "1");
        // apply sets the delay for the matching path but leaves status and body as they were.
        control.apply(QStringLiteral("tj/dl.asp"), slow);
        QCOMPARE(slow.delayMs, 1500);
        QCOMPARE(slow.body, QByteArray("1"));
    }
};

// Runs without a GUI application; the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPortalServices)
#include "test_portal_services.moc"
