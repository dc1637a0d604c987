// Starts the real client, lets it settle, and measures the CPU it uses while idle over a
// few seconds: once on a private session bus (the client is an MPRIS player there and
// follows the screensaver rule) and once without any bus. Prints both side by side, for
// the client's own process and for its whole process tree (with the web engine).
// Run it under a display (scripts/bench provides one).
#include "PrivateSessionBus.h"
#include "ProcessFigures.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

constexpr int SettleSeconds = 8;
constexpr int MeasureSeconds = 10;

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
    // The peer-to-peer terminal it starts is a separate background program: not counted.
    const QList<qint64> pids = ProcessFigures::tree(client.processId(), QStringLiteral("zorbidud-terminal"));
    const double clientBefore = ProcessFigures::cpuSeconds(client.processId());
    const double treeBefore = ProcessFigures::cpuSeconds(pids);
    QElapsedTimer clock;
    clock.start();
    QThread::sleep(MeasureSeconds);
    const double clientAfter = ProcessFigures::cpuSeconds(client.processId());
    const double treeAfter = ProcessFigures::cpuSeconds(pids);
    const double seconds = clock.elapsed() / 1000.0;
    f.ok = clientBefore >= 0 && clientAfter >= 0;
    f.clientPercent = 100.0 * (clientAfter - clientBefore) / seconds;
    f.treePercent = 100.0 * (treeAfter - treeBefore) / seconds;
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
    Figures withoutBus, withBus;
    {
        PrivateSessionBus bus;
        if (bus.address().isEmpty()) {
            std::fprintf(stderr, "bench_desktop_idle: dbus-daemon did not start\n");
            return 1;
        }
        withoutBus = measure(QString());
        withBus = measure(bus.address());
    }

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
