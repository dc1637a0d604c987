// Two viewers in two separate folders: once the first holds an episode and the portal stops
// seeding, the second gets every piece of it from the first.
#include "TerminalKit.h"

#include <QFile>
#include <QtTest>

class TestTerminalSwarm : public QObject
{
    Q_OBJECT
private slots:
    void secondViewerIsFedByTheFirst()
    {
        const QString clip = QStringLiteral("t201.mp4");
        SeededPortal portal({{clip, 900 * 1024 + 7}});
        QVERIFY(portal.isReady());
        QVERIFY(portal.waitForSeeder());
        const QString address = portal.address(clip);
        const qint64 size = portal.bytes(clip).size();

        TerminalProcess first(portal.trackerUrl());
        QVERIFY(first.isReady());
        QVERIFY(first.add(address).value("ok").toBool());
        QVERIFY(first.waitForState(address, "complete"));

        // The portal stops seeding; its seeder is gone from the swarm.
        QCOMPARE(portal.get("admin/seeding?on=0"), QByteArray("stopped"));

        TerminalProcess second(portal.trackerUrl());
        QVERIFY(second.isReady());
        const QJsonObject added = second.add(address);
        QVERIFY(added.value("ok").toBool());
        QVERIFY(second.waitForState(address, "complete", 20000));

        // The engines' own payload counters: all of it came from the first viewer.
        const QJsonObject got = second.status(address);
        const QJsonObject gave = first.status(address);
        QVERIFY2(got.value("downloaded").toDouble() >= size, qPrintable(QString::number(got.value("downloaded").toDouble())));
        QVERIFY2(gave.value("uploaded").toDouble() >= size, qPrintable(QString::number(gave.value("uploaded").toDouble())));
        QCOMPARE(got.value("hashFailures").toInt(), 0);
        QFile file(added.value("path").toString());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == portal.bytes(clip));

        // Seeding can be switched on again.
        QCOMPARE(portal.get("admin/seeding?on=1"), QByteArray("seeding"));
    }
};

QTEST_GUILESS_MAIN(TestTerminalSwarm)
#include "test_terminal_swarm.moc"
