// What the user changes while the terminal runs reaches its engine at once: the rate limits
// (its status reads them back from the session), seeding of complete media off and on, and
// the download folder for new media, with the media already held kept where they are, also
// across a restart. A request with a bad value changes nothing.
#include "TerminalKit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QThread>
#include <QtTest>

namespace {

const QString FirstClip = QStringLiteral("c401.mp4");
const QString SecondClip = QStringLiteral("c402.mp4");
constexpr int ClipSize = 1024 * 1024 + 7;

QJsonObject terminalStatus(const TerminalProcess &terminal)
{
    return terminal.call({{"cmd", "status"}});
}

// The path of each media the terminal holds, by address.
QHash<QString, QString> heldPaths(const TerminalProcess &terminal)
{
    QHash<QString, QString> paths;
    for (const QJsonValue &file : terminal.call({{"cmd", "files"}}).value("files").toArray())
        paths.insert(file.toObject().value("address").toString(), file.toObject().value("path").toString());
    return paths;
}

qint64 counter(const QJsonObject &status, const char *name)
{
    return qint64(status.value(QLatin1String(name)).toDouble());
}

} // namespace

class TestTerminalControls : public QObject
{
    Q_OBJECT
private slots:
    void limitsChangeWhileItRuns()
    {
        TerminalProcess terminal(QString(), {"--max-download", "500"});
        QVERIFY(terminal.isReady());
        QJsonObject status = terminalStatus(terminal);
        QCOMPARE(status.value("maxDownload").toInt(), 500);
        QCOMPARE(status.value("maxUpload").toInt(), 0);
        QCOMPARE(status.value("seed").toBool(), true);
        QCOMPARE(status.value("downloadDir").toString(), QDir(terminal.downloadDir()).absolutePath());

        const QJsonObject answer = terminal.call({{"cmd", "configure"}, {"maxDownload", 300}, {"maxUpload", 40}});
        QVERIFY2(answer.value("ok").toBool(), qPrintable(answer.value("error").toString()));
        status = terminalStatus(terminal);
        QCOMPARE(status.value("maxDownload").toInt(), 300);
        QCOMPARE(status.value("maxUpload").toInt(), 40);

        // Back to no limit.
        QVERIFY(terminal.call({{"cmd", "configure"}, {"maxDownload", 0}, {"maxUpload", 0}}).value("ok").toBool());
        status = terminalStatus(terminal);
        QCOMPARE(status.value("maxDownload").toInt(), 0);
        QCOMPARE(status.value("maxUpload").toInt(), 0);
    }

    void badValuesChangeNothing_data()
    {
        QTest::addColumn<QJsonObject>("request");
        const QJsonObject good{{"cmd", "configure"}, {"maxDownload", 100}, {"maxUpload", 100}, {"seed", false}};
        const auto with = [&good](const char *key, const QJsonValue &value) {
            QJsonObject request = good;
            request.insert(QLatin1String(key), value);
            return request;
        };
        QTest::newRow("negative limit") << with("maxUpload", -5);
        QTest::newRow("fraction") << with("maxDownload", 2.5);
        QTest::newRow("text limit") << with("maxDownload", "100");
        QTest::newRow("limit over the top") << with("maxUpload", 4.0e9);
        QTest::newRow("seed as text") << with("seed", "no");
        QTest::newRow("relative folder") << with("downloadDir", "downloads2");
        QTest::newRow("folder under a file") << with("downloadDir", "/etc/passwd/media");
        QTest::newRow("folder as a number") << with("downloadDir", 7);
    }
    void badValuesChangeNothing()
    {
        QFETCH(QJsonObject, request);
        TerminalProcess terminal{QString()};
        QVERIFY(terminal.isReady());
        const QJsonObject before = terminalStatus(terminal);
        const QJsonObject answer = terminal.call(request);
        QCOMPARE(answer.value("ok").toBool(true), false);
        QVERIFY(!answer.value("error").toString().isEmpty());
        QCOMPARE(terminalStatus(terminal), before);
    }

    // Seeding off: a media completed since is not offered to another viewer; switched on
    // again, the other viewer gets it whole.
    void seedingOffKeepsCompleteMediaToItself()
    {
        SeededPortal portal({{FirstClip, ClipSize}});
        QVERIFY(portal.isReady());
        QVERIFY(portal.waitForSeeder());
        const QString address = portal.address(FirstClip);
        TerminalProcess holder(portal.trackerUrl());
        QVERIFY(holder.isReady());
        QVERIFY(holder.call({{"cmd", "configure"}, {"seed", false}}).value("ok").toBool());
        QCOMPARE(terminalStatus(holder).value("seed").toBool(), false);
        QVERIFY(holder.add(address).value("ok").toBool());
        QVERIFY(holder.waitForState(address, "complete", 30000));

        QCOMPARE(portal.get("admin/seeding?on=0"), QByteArray("stopped"));
        TerminalProcess viewer(portal.trackerUrl());
        QVERIFY(viewer.isReady());
        QVERIFY(viewer.add(address).value("ok").toBool());
        QThread::sleep(5);
        QCOMPARE(counter(viewer.status(address), "downloaded"), qint64(0));
        QCOMPARE(counter(holder.status(address), "uploaded"), qint64(0));
        // Still complete and listed, its file whole.
        QCOMPARE(holder.status(address).value("state").toString(), QString("complete"));
        QCOMPARE(QFileInfo(heldPaths(holder).value(address)).size(), qint64(ClipSize));

        QVERIFY(holder.call({{"cmd", "configure"}, {"seed", true}}).value("ok").toBool());
        QVERIFY(viewer.waitForState(address, "complete", 40000));
        QVERIFY(counter(holder.status(address), "uploaded") >= ClipSize);
    }

    // A new download folder takes the media added from then on; the media held before stay
    // in the old one, complete and listed, and come back from there after a restart.
    void newFolderTakesNewMediaAndKeepsTheOld()
    {
        SeededPortal portal({{FirstClip, ClipSize}, {SecondClip, ClipSize}});
        QVERIFY(portal.isReady());
        QVERIFY(portal.waitForSeeder());
        const QString first = portal.address(FirstClip), second = portal.address(SecondClip);
        TerminalProcess terminal(portal.trackerUrl());
        QVERIFY(terminal.isReady());
        QVERIFY(terminal.add(first).value("ok").toBool());
        QVERIFY(terminal.waitForState(first, "complete", 30000));

        QTemporaryDir elsewhere;
        const QString folder = elsewhere.filePath("new downloads");
        const QJsonObject answer = terminal.call({{"cmd", "configure"}, {"downloadDir", folder}});
        QVERIFY2(answer.value("ok").toBool(), qPrintable(answer.value("error").toString()));
        QCOMPARE(answer.value("downloadDir").toString(), folder);
        const QJsonObject added = terminal.add(second);
        QCOMPARE(QFileInfo(added.value("path").toString()).absolutePath(), folder);
        QVERIFY(terminal.waitForState(second, "complete", 30000));

        const QString oldPath = QDir(terminal.downloadDir()).filePath(FirstClip);
        const QString newPath = QDir(folder).filePath(SecondClip);
        QCOMPARE(heldPaths(terminal), (QHash<QString, QString>{{first, oldPath}, {second, newPath}}));
        QCOMPARE(QFileInfo(oldPath).size(), qint64(ClipSize));
        QCOMPARE(QFileInfo(newPath).size(), qint64(ClipSize));

        // Started again with its first folder, it still holds both, each where it was.
        QVERIFY(terminal.call({{"cmd", "quit"}}).value("ok").toBool());
        QVERIFY(terminal.process().waitForFinished(10000));
        QVERIFY(terminal.start());
        QVERIFY(terminal.waitForState(first, "complete", 15000));
        QVERIFY(terminal.waitForState(second, "complete", 15000));
        QCOMPARE(heldPaths(terminal), (QHash<QString, QString>{{first, oldPath}, {second, newPath}}));
    }
};

QTEST_GUILESS_MAIN(TestTerminalControls)
#include "test_terminal_controls.moc"
