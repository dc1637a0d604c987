// The client's file writers on a full disk: the application folder lives on a small tmpfs
// (mounted in a mount namespace of the test's own), the disk is filled, and each writer runs.
// Every file must keep its old bytes, no temporary copy may stay behind, the writer must
// report the failure, and the window says once that the histories could not be saved.
#include "MainWindowFixture.h"
#include "core/files/WholeFile.h"
#include "core/settings/Settings.h"
#include "core/files/DownloadNames.h"
#include "history/HistoryStore.h"

#include <QApplication>
#include <QDir>
#include <QtTest>
#include <functional>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Why the tmpfs cannot be mounted here, or empty when it can. Runs before any thread starts:
// a mount namespace of our own as root, or a user namespace with one as any other user.
QString EnterOwnMountNamespace()
{
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (uid != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("neither root nor allowed to make a user namespace: %1").arg(qt_error_string(errno));
        auto writeTo = [](const char *path, const QByteArray &text) {
            const int fd = ::open(path, O_WRONLY);
            const bool ok = fd >= 0 && ::write(fd, text.constData(), text.size()) == text.size();
            if (fd >= 0)
                ::close(fd);
            return ok;
        };
        if (!writeTo("/proc/self/setgroups", "deny") || !writeTo("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1")
            || !writeTo("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
            return QStringLiteral("the user namespace's id maps cannot be written");
    } else if (unshare(CLONE_NEWNS) != 0) {
        return QStringLiteral("no mount namespace: %1").arg(qt_error_string(errno));
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts cannot be made private: %1").arg(qt_error_string(errno));
    return QString();
}

QString g_noMountReason = QStringLiteral("not set up");

// A small tmpfs of its own at a fresh folder, unmounted at the end; full() takes its last byte.
class SmallDisk
{
public:
    SmallDisk()
    {
        m_mounted = mount("tmpfs", qPrintable(m_dir.path()), "tmpfs", 0, "size=512k,mode=0700") == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            umount2(qPrintable(m_dir.path()), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // Fills every free byte with a file outside the application folder.
    bool fill()
    {
        QFile filler(file(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
        return true;
    }
    void makeRoom() { QFile::remove(file(QStringLiteral("filler"))); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// Every file of a folder with its bytes.
QMap<QString, QByteArray> Snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(folder + u'/' + name);
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    return files;
}

QByteArray NetworkHistory()
{
    QByteArray text;
    for (int id = 1; id <= 50; ++id)
        text += QByteArray::number(id) + "|%u5927|%u7B2C" + QByteArray::number(id) + "|qvod://1|1|" + QByteArray::number(id) + "|60\r\n";
    return text;
}

// Puts a used application folder on the disk.
void FillFolder(const QString &folder)
{
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteWholeFile(folder + "/config.ini", "[S_q]\r\nts=1\r\nquit=2\r\n"));
    QVERIFY(WriteWholeFile(folder + "/date.dat", NetworkHistory()));
    QVERIFY(WriteWholeFile(folder + "/date_f.dat", "a.mp4|/v/a.mp4|30\r\nb.mp4|/v/b.mp4|40\r\n"));
    HistoryStore store(folder);
    store.BuildHistoryPage(HistoryStore::NetworkFile);
    store.BuildHistoryPage(HistoryStore::LocalFile);
    QVERIFY(WriteWholeFile(folder + "/c.htm", "an older page"));
    DownloadNames(folder).claim(QStringLiteral("http://127.0.0.1/x.mp4"));
}

using Writer = std::function<bool(const QString &folder, HistoryStore &store)>;

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestFullDisk : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (!g_noMountReason.isEmpty())
            QSKIP(qPrintable(g_noMountReason));
    }

    void everyWriterKeepsTheOldBytesAndSaysSo_data()
    {
        QTest::addColumn<Writer>("writer");
        // The result each writer reports: false, or for the history operations, whether the
        // store said it could not save.
        QTest::newRow("config.ini, one option") << Writer([](const QString &folder, HistoryStore &) {
            return WriteSetting("S_q", "s_bo", "1", folder + "/config.ini");
        });
        QTest::newRow("config.ini, repaired at start") << Writer([](const QString &folder, HistoryStore &) {
            PrepareSettingsFile(folder + "/config.ini");
            return false;
        });
        QTest::newRow("date.dat and c.htm, new episode") << Writer([](const QString &, HistoryStore &store) {
            store.AddNetworkEntry(77, "%u4E0B", "%u7B2C1", "qvod://2", 1, 1, 0);
            return true;
        });
        QTest::newRow("date_f.dat and f.htm, new file") << Writer([](const QString &, HistoryStore &store) {
            store.AddLocalEntry("c.mp4", "/v/c.mp4", 0);
            return true;
        });
        QTest::newRow("date.dat, position") << Writer([](const QString &, HistoryStore &store) {
            store.SaveNetworkPosition(7, 999);
            return true;
        });
        QTest::newRow("date_f.dat, position") << Writer([](const QString &, HistoryStore &store) {
            store.SaveLocalPosition("/v/a.mp4", 999);
            return true;
        });
        QTest::newRow("date.dat, entry removed") << Writer([](const QString &, HistoryStore &store) {
            store.RemoveEntry(HistoryStore::NetworkFile, 2);
            return true;
        });
        QTest::newRow("date_f.dat, list cleared") << Writer([](const QString &, HistoryStore &store) {
            store.ClearList(HistoryStore::LocalFile);
            return true;
        });
        QTest::newRow("c.htm rebuilt") << Writer([](const QString &, HistoryStore &store) {
            store.BuildHistoryPage(HistoryStore::NetworkFile);
            return true;
        });
        QTest::newRow("download names") << Writer([](const QString &folder, HistoryStore &) {
            DownloadNames(folder).claim(QStringLiteral("http://127.0.0.1/y.mp4"));
            return false;
        });
    }

    void everyWriterKeepsTheOldBytesAndSaysSo()
    {
        QFETCH(Writer, writer);
        SmallDisk disk;
        QVERIFY(disk.mounted());
        const QString folder = disk.file("app");
        FillFolder(folder);
        const auto before = Snapshot(folder);
        QVERIFY(disk.fill());

        HistoryStore store(folder);
        QSignalSpy notSaved(&store, &HistoryStore::notSaved);
        const bool historyWriter = writer(folder, store);
        const auto after = Snapshot(folder);
        for (auto it = before.begin(); it != before.end(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + " changed: " + after.value(it.key()).left(80)));
        QCOMPARE(after.keys(), before.keys());   // no temporary copy left behind
        if (historyWriter)
            QCOMPARE(notSaved.count(), 1);

        // With room again the same write lands.
        disk.makeRoom();
        writer(folder, store);
        QVERIFY(Snapshot(folder) != before);
    }

    void writeWholeFileReportsAFullDisk()
    {
        SmallDisk disk;
        QVERIFY(disk.mounted());
        QVERIFY(WriteWholeFile(disk.file("a"), "old"));
        QVERIFY(disk.fill());
        for (const int size : {1, 100, 20000, 600000}) {
            QVERIFY(!WriteWholeFile(disk.file("a"), QByteArray(size, 'n')));
            QCOMPARE(Snapshot(disk.path()).value("a"), QByteArray("old"));
        }
    }

    // The window tells the user once, not at every write, and again after a write landed.
    void theWindowSaysOnceThatTheHistoryIsNotSaved()
    {
        SmallDisk disk;
        QVERIFY(disk.mounted());
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", disk.path().toUtf8());
        MainWindowFixture f;
        qputenv("TMPDIR", oldTemp);
        QVERIFY(f.home.path().startsWith(disk.path()));
        const QByteArray history = f.home.read("date_f.dat");
        QVERIFY(disk.fill());

        auto notices = [&f] {
            return f.fake.tray.balloons.filter(QStringLiteral("观看记录无法保存")).size();
        };
        f.history->AddLocalEntry("a.mp4", "/v/a.mp4", 0);
        f.history->SaveLocalPosition("/v/a.mp4", 10);
        f.history->AddLocalEntry("b.mp4", "/v/b.mp4", 0);
        QCOMPARE(notices(), 1);
        QCOMPARE(f.home.read("date_f.dat"), history);

        disk.makeRoom();
        f.history->AddLocalEntry("a.mp4", "/v/a.mp4", 0);
        QVERIFY(f.home.read("date_f.dat").startsWith("a.mp4|/v/a.mp4|0"));
        QVERIFY(disk.fill());
        f.history->AddLocalEntry("b.mp4", "/v/b.mp4", 0);
        QCOMPARE(notices(), 2);
        QVERIFY(f.home.read("date_f.dat").startsWith("a.mp4|/v/a.mp4|0"));
    }
};

int main(int argc, char **argv)
{
    g_noMountReason = EnterOwnMountNamespace();
    QApplication app(argc, argv);
    TestFullDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_full_disk.moc"
