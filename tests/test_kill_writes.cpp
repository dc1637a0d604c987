// The client's file writes against kill -9: a writer program that rewrites config.ini,
// date_f.dat and f.htm as the client does is killed at random moments; every file is then
// whole, either its old or its new version, and after the next start-up nothing else
// (no temporary file) is left in the folder.
#include "TempHome.h"
#include "app/Startup.h"
#include "platform/Platform.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <signal.h>

void WriteIteration(const QString &folder, int i);

namespace {
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

const QStringList WrittenFiles{"config.ini", "date_f.dat", "f.htm"};
}

class TestKillWrites : public QObject
{
    Q_OBJECT
private slots:
    void everyFileIsOldOrNewAfterAKill()
    {
        TempHome home;
        // The folder as the client's start-up leaves it, then the two versions of each file.
        Startup(Platform{}, home.path()).prepareFolder();
        QHash<QString, QSet<QByteArray>> versions;
        for (const QString &name : WrittenFiles)
            versions[name] << ReadFile(home.file(name));
        {
            TempHome scratch;
            for (const QString &name : QDir(home.path()).entryList(QDir::Files))
                QVERIFY(QFile::copy(home.file(name), scratch.file(name)));
            for (int i = 0; i < 4; ++i) {
                WriteIteration(scratch.path(), i);
                for (const QString &name : WrittenFiles)
                    versions[name] << ReadFile(scratch.file(name));
            }
        }
        QSet<QString> expectedNames;
        for (const QString &name : QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            expectedNames << name;
        expectedNames << "f.htm";

        auto *random = QRandomGenerator::global();
        int killedWhileWriting = 0;
        for (int round = 0; round < 40; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(FILE_WRITER_PROGRAM), {home.path()});
            QVERIFY(writer.waitForStarted(5000));
            QVERIFY(writer.waitForReadyRead(10000));
            // Somewhere in the middle of a write: each iteration takes well under a millisecond
            // to a few milliseconds.
            QThread::usleep(random->bounded(1, 20000));
            QCOMPARE(::kill(pid_t(writer.processId()), SIGKILL), 0);
            QVERIFY(writer.waitForFinished(5000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            ++killedWhileWriting;

            for (const QString &name : WrittenFiles) {
                const QByteArray content = ReadFile(home.file(name));
                QVERIFY2(versions[name].contains(content),
                         qPrintable(QString("%1 after kill %2: %3").arg(name).arg(round).arg(QString::fromUtf8(content.left(200)))));
            }
            // The next start leaves only the client's own files.
            Startup(Platform{}, home.path()).prepareFolder();
            QSet<QString> names;
            for (const QString &name : QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
                names << name;
            QVERIFY2(names == expectedNames, qPrintable(QStringList(names.values()).join(", ")));
        }
        QCOMPARE(killedWhileWriting, 40);
    }

    // The rare kill that lands between a temporary copy's completion and its rename.
    void startClearsTheCopiesOfCutWritesOnly()
    {
        TempHome home;
        Startup(Platform{}, home.path()).prepareFolder();
        const QStringList leftovers{"f.htm.a1B2c3", "config.ini.Zz09yQ", "date.dat.000000", "c.htm.qwErty"};
        const QStringList kept{"f.htm.bak", "notes.txt", "f.htm.a1B2c3d", "i.gif.a1B2c3"};
        for (const QString &name : leftovers + kept) {
            QFile file(home.file(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        Startup(Platform{}, home.path()).prepareFolder();
        for (const QString &name : leftovers)
            QVERIFY2(!QFileInfo::exists(home.file(name)), qPrintable(name));
        for (const QString &name : kept + QStringList{"config.ini", "date_f.dat"})
            QVERIFY2(QFileInfo::exists(home.file(name)), qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestKillWrites)
#include "test_kill_writes.moc"
