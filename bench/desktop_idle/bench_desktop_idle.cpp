// Starts the real client, lets it settle, and measures the CPU it uses while idle over a
// few seconds: once on a private session bus (the client is an MPRIS player there and
// follows the screensaver rule) and once without any bus. Prints both side by side, for
// the client's own process and for its whole process tree (with the web engine).
// Run it under a display (scripts/bench provides one).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <cstdio>

namespace {

constexpr int SettleSeconds = 8;
constexpr int MeasureSeconds = 10;

// utime + stime of one process, in clock ticks; -1 when it is gone.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

// The process and all its descendants.
QList<qint64> tree(qint64 root)
{
    QList<qint64> found{root};
    for (int i = 0; i < found.size(); ++i) {
        const auto entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number || found.contains(pid))
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = stat.readAll();
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields.at(1).toLongLong() == found.at(i))
                found << pid;
        }
    }
    return found;
}

qint64 treeTicks(const QList<qint64> &pids)
{
    qint64 sum = 0;
    for (qint64 pid : pids)
        sum += qMax<qint64>(0, cpuTicks(pid));
    return sum;
}

struct Figures {
    bool ok = false;
    bool onBus = false;     // the client's player name was on the bus
    double clientPercent = 0;
    double treePercent = 0;
};

Figures measure(const QString &busAddress)
{
    Figures f;
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZORBIDUD_HOME"), home.filePath(QStringLiteral("app")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("ZORBIDUD_MPV_AO"), QStringLiteral("null"));
    // No portal: the client shows its error panel and then has nothing to do.
    env.insert(QStringLiteral("ZORBIDUD_SERVICE_URL"), QStringLiteral("http://127.0.0.1:9/"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (!busAddress.isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    QProcess client;
    client.setProcessEnvironment(env);
    client.setStandardOutputFile(QProcess::nullDevice());
    client.setStandardErrorFile(QProcess::nullDevice());
    client.start(QStringLiteral(ZORB_CLIENT_PROGRAM), QStringList());
    if (!client.waitForStarted())
        return f;
    QThread::sleep(SettleSeconds);
    if (!busAddress.isEmpty()) {
        QDBusConnection bus = QDBusConnection::connectToBus(busAddress, QStringLiteral("bench"));
        f.onBus = bus.interface() && bus.interface()->isServiceRegistered(QStringLiteral("org.mpris.MediaPlayer2.zorbidud"));
        QDBusConnection::disconnectFromBus(QStringLiteral("bench"));
    }
    const QList<qint64> pids = tree(client.processId());
    const qint64 clientBefore = cpuTicks(client.processId()), treeBefore = treeTicks(pids);
    QElapsedTimer clock;
    clock.start();
    QThread::sleep(MeasureSeconds);
    const qint64 clientAfter = cpuTicks(client.processId()), treeAfter = treeTicks(pids);
    const double seconds = clock.elapsed() / 1000.0;
    const double tick = double(sysconf(_SC_CLK_TCK));
    f.ok = clientBefore >= 0 && clientAfter >= 0;
    f.clientPercent = 100.0 * (clientAfter - clientBefore) / tick / seconds;
    f.treePercent = 100.0 * (treeAfter - treeBefore) / tick / seconds;
    client.terminate();   // the client quits in order on SIGTERM
    if (!client.waitForFinished(10000))
        client.kill();
    client.waitForFinished();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                 QStringLiteral("--print-address=1")});
    if (!daemon.waitForReadyRead(5000)) {
        std::fprintf(stderr, "bench_desktop_idle: dbus-daemon did not start\n");
        return 1;
    }
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();

    const Figures withoutBus = measure(QString());
    const Figures withBus = measure(address);
    daemon.terminate();
    daemon.waitForFinished();

    std::printf("idle CPU over %d s, after %d s to settle (%% of one core)\n", MeasureSeconds, SettleSeconds);
    std::printf("%-28s %16s %16s\n", "", "without a bus", "with a bus");
    if (!withoutBus.ok || !withBus.ok) {
        std::printf("failed: the client did not keep running\n");
        return 1;
    }
    std::printf("%-28s %15.2f%% %15.2f%%\n", "client process", withoutBus.clientPercent, withBus.clientPercent);
    std::printf("%-28s %15.2f%% %15.2f%%\n", "client with the web engine", withoutBus.treePercent, withBus.treePercent);
    std::printf("%-28s %16s %16s\n", "MPRIS player on the bus", "-", withBus.onBus ? "yes" : "NO");
    return withBus.onBus ? 0 : 1;
}
