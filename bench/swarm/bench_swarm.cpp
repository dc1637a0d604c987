// A swarm of viewers behind one small seed: one seeding terminal with its upload capped and N
// viewers' terminals joining some seconds apart, each read as a player reads it. Prints per
// viewer the time from the click to 2 s of media, its stalls, what it got from the seed and
// from the other viewers, and whether its file and its stream are the seed's bytes; then the
// seed's copies in all. Optionally each member in a network namespace of its own with latency
// and loss (--netns, needs root and iproute2), and one peer that sends damaged data.
// After the swarm, a lone viewer of a second media: the click to 2 s of media, a seek to 80 %,
// and a pause of --pause seconds.
#include "ChildProcess.h"
#include "PlayerRead.h"
#include "SwarmNetwork.h"
#include "SwarmTracker.h"

#include "core/localsocket/TerminalRequest.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QSocketNotifier>
#include <QUrl>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Defaults for the run; main overwrites each field from the command-line options.
struct Settings {
    int viewers = 8;
    double apartSeconds = 3;
    // 16 MiB; with the 256 KiB/s rate below that is 64 s of media.
    qint64 size = 16 << 20;
    qint64 rate = 256 * 1024;       // the media's bit rate, bytes/s
    int seedKB = 512;
    int viewerKB = 384;
    int trackerInterval = 30;
    bool netns = false;
    int delayMs = 30;
    double lossPercent = 0.5;
    bool badPeer = false;
    int pauseSeconds = 0;
    bool stallList = false;
    bool logPieces = false;
    bool reportHeld = true;         // each player tells its terminal what it holds, as the client does
};

// A terminal program of the swarm: a viewer, the seed, or the peer that sends damaged data.
struct Member {
    QString name;
    // Path of the terminal's local control socket in the run's folder, passed as --socket and used
    // by ask.
    QString socket;
    QProcess process;
    QString address;         // of the media it plays (viewers)
    QString path;            // its file (viewers)
    QJsonObject status;      // the last status of its media
    QString log;             // its terminal's log (viewers)
    // Replaced on every read started for this member, so each read has fresh counters and hash.
    std::unique_ptr<PlayerRead> reader;
    double joinedAt = 0;     // seconds after the swarm's start
};

QByteArray sha1Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Empty when the file cannot be read, so it never equals a real SHA-1 and the comparison
    // reports "NOT".
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

// A media of random bytes with its torrent; its "qvod://" address, or "".
QString makeMedia(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Written in 1 MiB random blocks, the last one cut to fit: 1.5 MiB takes two passes, the
    // second writing 512 KiB.
    QByteArray block(1 << 20, '\0');
    for (qint64 done = 0; done < size; done += block.size()) {
        QRandomGenerator::global()->generate(reinterpret_cast<quint32 *>(block.data()),
                                             reinterpret_cast<quint32 *>(block.data() + block.size()));
        file.write(block.constData(), std::min<qint64>(block.size(), size - done));
    }
    file.close();
    QProcess maker;
    // The terminal builds the torrent for the file and prints the media's address on standard
    // output.
    maker.start(ZORB_TERMINAL, {"--make-torrent", path});
    if (!maker.waitForFinished(60000) || maker.exitCode() != 0)
        return {};
    return QString::fromUtf8(maker.readAllStandardOutput()).trimmed();
}

QJsonObject ask(const Member &member, const QJsonObject &request)
{
    return TerminalProtocol::ask(member.socket, request, 2000, 5000);
}

// How often a terminal started a media again with fresh peers (its log says so).
int restartsIn(const QString &logPath)
{
    QFile log(logPath);
    // Counts occurrences of the terminal's log line; an unreadable or missing log gives 0.
    return log.open(QIODevice::ReadOnly) ? int(log.readAll().count("asking the tracker for peers again")) : 0;
}

double seconds(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e9;
}

// A socket to the member's stream server, inside its namespace when it has one.
QTcpSocket *streamSocket(const SwarmNetwork *network, int member, const QUrl &stream)
{
    auto *socket = new QTcpSocket;
    // Inside a namespace the stream server is reachable only there, so the descriptor connected by
    // connectInside is adopted; on failure the socket is returned unconnected, so the caller
    // always gets a socket to hand to PlayerRead.
    if (network) {
        const int fd = network->connectInside(member, quint16(stream.port()));
        if (fd < 0 || !socket->setSocketDescriptor(fd))
            return socket;
    } else {
        socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(stream.port()));
        socket->waitForConnected(2000);
    }
    return socket;
}

// Starts a player's read of `member`'s stream at `offset`, the click at `clock`.
void startRead(Member &member, const SwarmNetwork *network, int index, const QUrl &stream, qint64 offset,
               const QElapsedTimer &clock, const Settings &settings)
{
    // Replacing the reader destroys the previous one, so a second read of the same member starts
    // with no stalls or bytes counted.
    member.reader = std::make_unique<PlayerRead>(settings.rate, settings.size);
    member.reader->start(streamSocket(network, index, stream), stream.path().toLatin1(), offset, clock);
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    // Keeps the event loop running while waiting, so sockets, timers and the players' ticks go on;
    // false when the time runs out first.
    return QTest::qWaitFor(condition, timeoutMs);
}

// Both ends of a pipe: the SIGINT handler writes one byte into [1], and the event loop watches
// [0].
int quitSignal[2] = {-1, -1};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A swarm of viewers' terminals behind one capped seed."));
    parser.addHelpOption();
    const QCommandLineOption viewers("viewers", "Viewers (default 8).", "N", "8");
    const QCommandLineOption apart("apart", "Seconds between two viewers joining (default 3).", "S", "3");
    const QCommandLineOption sizeMiB("size", "Media size in MiB (default 16).", "MIB", "16");
    const QCommandLineOption rateKB("rate", "The media's bit rate in KiB/s (default 256).", "KB", "256");
    const QCommandLineOption seedKB("seed-upload", "The seed's upload cap in KB/s (default 512).", "KB", "512");
    const QCommandLineOption viewerKB("viewer-upload", "Each viewer's upload cap in KB/s (default 384).", "KB", "384");
    const QCommandLineOption interval("tracker-interval", "The tracker's announce interval (default 30).", "S", "30");
    const QCommandLineOption netns("netns", "Each member in a network namespace of its own (root, iproute2).");
    const QCommandLineOption delay("delay", "With --netns: delay of each member's packets in ms (default 30).", "MS", "30");
    const QCommandLineOption loss("loss", "With --netns: loss of each member's packets in % (default 0.5).", "P", "0.5");
    const QCommandLineOption badPeer("bad-peer", "One more seed that sends damaged data.");
    const QCommandLineOption stallList("stall-list", "Print each viewer's stalls: when, where in the media, how long.");
    const QCommandLineOption pause("pause", "The lone viewer's pause in seconds (default 0: none).", "S", "0");
    const QCommandLineOption logPieces("log-pieces", "Each viewer's terminal logs every block asked for and received, every piece in "
                                                     "and every read's wait (--log-pieces); the run's folder is kept.");
    const QCommandLineOption noHeld("no-held", "The players do not tell their terminals how much they hold.");
    parser.addOptions({viewers, apart, sizeMiB, rateKB, seedKB, viewerKB, interval, netns, delay, loss, badPeer, pause, stallList,
                       logPieces, noHeld});
    parser.process(app);
    Settings settings;
    // At least one viewer, whatever is given.
    settings.viewers = std::max(1, parser.value(viewers).toInt());
    settings.apartSeconds = parser.value(apart).toDouble();
    // Fractional MiB are allowed: 1.5 gives 1572864 bytes.
    settings.size = qint64(parser.value(sizeMiB).toDouble() * (1 << 20));
    settings.rate = parser.value(rateKB).toInt() * 1024;
    settings.seedKB = parser.value(seedKB).toInt();
    settings.viewerKB = parser.value(viewerKB).toInt();
    settings.trackerInterval = parser.value(interval).toInt();
    settings.netns = parser.isSet(netns);
    settings.delayMs = parser.value(delay).toInt();
    settings.lossPercent = parser.value(loss).toDouble();
    settings.badPeer = parser.isSet(badPeer);
    settings.pauseSeconds = parser.value(pause).toInt();
    settings.stallList = parser.isSet(stallList);
    settings.logPieces = parser.isSet(logPieces);
    settings.reportHeld = !parser.isSet(noHeld);

    // Ctrl-C ends the run in order, so that the namespaces are removed.
    if (::pipe(quitSignal) == 0) {
        // The handler only writes to the pipe, since write is one of the few calls allowed in a
        // signal handler; the real work happens on the event loop.
        std::signal(SIGINT, [](int) { [[maybe_unused]] auto n = ::write(quitSignal[1], "q", 1); });
        auto *notifier = new QSocketNotifier(quitSignal[0], QSocketNotifier::Read, &app);
        // 130 is the shell's status for a process ended by SIGINT (128 + 2).
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { std::exit(130); });
    }

    // Holds the media, sockets, downloads and states; removed when main returns unless kept below.
    QTemporaryDir work;
    // The terminals' runtime folder, user-only, when the session has none.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QDir().mkpath(work.filePath("runtime"));
        QFile::setPermissions(work.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", work.filePath("runtime").toLocal8Bit());
    }
    const QDir media(work.filePath("media"));
    QDir().mkpath(media.path());
    const QString swarmAddress = makeMedia(media.filePath("swarm.bin"), settings.size);
    const QString soloAddress = makeMedia(media.filePath("solo.bin"), settings.size);
    if (swarmAddress.isEmpty() || soloAddress.isEmpty()) {
        std::fprintf(stderr, "could not make the media and their torrents\n");
        return 1;
    }
    // The reference hashes each viewer's file and stream are compared against.
    const QByteArray swarmHash = sha1Of(media.filePath("swarm.bin"));
    const QByteArray soloHash = sha1Of(media.filePath("solo.bin"));

    // Members: 0 the seed, 1..N the viewers, then the lone viewer, then the bad peer.
    const int lone = settings.viewers + 1;
    // With 8 viewers: lone is 9, bad is 10, and members is 11 with the bad peer or 10 without;
    // these indices also pick each member's namespace.
    const int bad = lone + 1;
    const int members = bad + (settings.badPeer ? 1 : 0);
    std::unique_ptr<SwarmNetwork> network;
    if (settings.netns) {
        network = std::make_unique<SwarmNetwork>(members, settings.delayMs, settings.lossPercent);
        if (!network->isReady()) {
            std::fprintf(stderr, "network namespaces: %s\n", qPrintable(network->problem()));
            return 1;
        }
    }
    SwarmTracker tracker(settings.trackerInterval);
    // Inside namespaces the members can reach this process only through the bridge, so the tracker
    // listens there instead of on loopback.
    if (!tracker.listen(QHostAddress(network ? SwarmNetwork::bridgeAddress() : QStringLiteral("127.0.0.1")))) {
        std::fprintf(stderr, "the tracker cannot listen\n");
        return 1;
    }

    std::vector<std::unique_ptr<Member>> swarm;
    // Starts one terminal, in namespace `index` when there is a network, and waits up to 20 s for
    // its ready or seeding line; nullptr when it does not come, and main then returns 1.
    auto launch = [&](int index, const QString &name, QStringList arguments) -> Member * {
        auto member = std::make_unique<Member>();
        member->name = name;
        member->socket = work.filePath(name + ".sock");
        arguments << "--socket" << member->socket << "--tracker" << tracker.announceUrl() << "--no-dht" << "--no-lsd";
        // Without namespaces every member shares loopback, and this option is passed only in that
        // case.
        if (!network)
            arguments << "--loopback-only";
        QStringList command = network ? network->prefix(index) : QStringList();
        command << ZORB_TERMINAL << arguments;
        member->process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The first word is "ip" (of the namespace prefix) or the terminal itself when there are
        // no namespaces.
        member->process.start(command.takeFirst(), command);
        static const QRegularExpression ready("zorbidud-terminal (ready|seeding)");
        if (!WaitForOutput(member->process, ready, 20000).hasMatch()) {
            std::fprintf(stderr, "%s did not start\n", qPrintable(name));
            return nullptr;
        }
        swarm.push_back(std::move(member));
        return swarm.back().get();
    };
    Member *seed = launch(0, "seed", {"--seed-dir", media.path(), "--trust-files", "--max-upload", QString::number(settings.seedKB)});
    if (!seed)
        return 1;
    if (settings.badPeer) {
        // The same torrents over damaged copies, seeded without being read through.
        const QDir damaged(work.filePath("damaged"));
        QDir().mkpath(damaged.path());
        for (const QString &name : media.entryList(QDir::Files)) {
            QFile::copy(media.filePath(name), damaged.filePath(name));
            if (name.endsWith(".bin")) {
                QFile file(damaged.filePath(name));
                file.open(QIODevice::ReadWrite);
                // "damaged" is written every 64 KiB, 256 times over 16 MiB, without changing the
                // file's size, so the copied torrents still describe these files while their
                // pieces no longer match.
                for (qint64 at = 0; at < settings.size; at += 64 * 1024) {
                    file.seek(at);
                    file.write("damaged", 7);
                }
            }
        }
        if (!launch(bad, "bad-peer", {"--seed-dir", damaged.path(), "--trust-files", "--max-upload", QString::number(settings.viewerKB)}))
            return 1;
    }
    std::vector<Member *> viewersList;
    // Runs to viewers + 1 so the lone viewer is launched with the same arguments; it is taken off
    // the list below.
    for (int i = 1; i <= settings.viewers + 1; ++i) {
        const QString name = i == lone ? QStringLiteral("lone") : QStringLiteral("viewer %1").arg(i);
        QStringList arguments = {"--download-dir", work.filePath(QStringLiteral("viewer%1").arg(i)),
                                 "--state-dir", work.filePath(QStringLiteral("state%1").arg(i)),
                                 "--max-upload", QString::number(settings.viewerKB)};
        if (settings.logPieces)
            arguments << "--log-pieces";
        Member *viewer = launch(i, name, arguments);
        if (!viewer)
            return 1;
        // Read later by restartsIn to count the terminal's restarts.
        viewer->log = work.filePath(QStringLiteral("state%1/terminal.log").arg(i));
        viewersList.push_back(viewer);
    }
    Member *loneViewer = viewersList.back();
    viewersList.pop_back();

    std::printf("%d viewers %.0f s apart; a %.0f MiB media at %lld KiB/s; seed upload %d KB/s, each viewer %d KB/s; "
                "tracker interval %d s; %s%s%s\n",
                settings.viewers, settings.apartSeconds, settings.size / 1048576.0, settings.rate / 1024, settings.seedKB,
                settings.viewerKB, settings.trackerInterval,
                network ? qPrintable(network->shaped() ? QStringLiteral("each in its own network namespace, %1 ms delay, %2 % loss")
                                                             .arg(settings.delayMs).arg(settings.lossPercent)
                                                       : QStringLiteral("each in its own network namespace, NO delay or loss (%1)")
                                                             .arg(network->shapeProblem()))
                        : "loopback",
                settings.badPeer ? "; one more peer sends damaged data" : "",
                settings.reportHeld ? "" : "; the players do not tell what they hold");
    std::fflush(stdout);
    // Gives the seed time to announce before any viewer asks the tracker.
    QTest::qWait(1000); // the seed announced

    // The swarm: each viewer clicks in turn; its read starts with the stream address. As often
    // as the client asks, each viewer's status is asked for, and its player says what it holds.
    QTimer looks;
    looks.setInterval(500);
    // Every 500 ms each viewer that has clicked is asked for its status; with reportHeld its
    // player's buffered seconds go along as "held".
    QObject::connect(&looks, &QTimer::timeout, [&] {
        for (Member *viewer : viewersList) {
            if (!viewer->reader)
                continue;
            QJsonObject request{{"cmd", "status"}, {"address", swarmAddress}};
            if (settings.reportHeld)
                request.insert("held", viewer->reader->heldSeconds());
            viewer->status = ask(*viewer, request);
        }
    });
    looks.start();
    QElapsedTimer swarmClock;
    swarmClock.start();
    for (int i = 0; i < settings.viewers; ++i) {
        Member *viewer = viewersList[size_t(i)];
        // Viewer i clicks i × apart seconds after the swarm's start: with apart 3 the fifth viewer
        // (i = 4) at 12 s.
        waitFor([&] { return seconds(swarmClock) >= i * settings.apartSeconds; }, 600000);
        QElapsedTimer click;
        // A clock per viewer, so its time to 2 s of media counts from its own click.
        click.start();
        viewer->joinedAt = seconds(swarmClock);
        const QJsonObject added = ask(*viewer, {{"cmd", "add"}, {"address", swarmAddress}, {"mode", "play"}});
        viewer->address = swarmAddress;
        viewer->path = added.value("path").toString();
        // Viewer i is member i + 1, which is the namespace its stream server lives in.
        startRead(*viewer, network.get(), i + 1, QUrl(added.value("stream").toString()), 0, click, settings);
    }
    // 16 MiB at 256 KiB/s is 64 s of playing, so the wait allows 304 s for every read to finish or
    // fail.
    const double playSeconds = double(settings.size) / settings.rate;
    waitFor([&] {
        for (Member *viewer : viewersList)
            if (!viewer->reader->finished() && viewer->reader->failure().isEmpty())
                return false;
        return true;
    }, int((playSeconds + 240) * 1000));
    looks.stop();
    for (Member *viewer : viewersList)
        viewer->status = ask(*viewer, {{"cmd", "status"}, {"address", swarmAddress}});
    const QJsonObject seedStatus = ask(*seed, {{"cmd", "status"}, {"address", swarmAddress}});

    std::printf("\n%-10s %7s %12s %7s %9s %11s %13s %9s %7s %8s %5s %s\n", "", "joined", "2 s of media", "stalls",
                "stalled", "from seed", "from viewers", "sent", "hash", "restarts", "file", "stream");
    double worstStall = 0, worstFirst = 0, stallsInAll = 0;
    int identical = 0;
    for (Member *viewer : viewersList) {
        const PlayerRead &read = *viewer->reader;
        // "downloaded" minus "fromSeeders" is what came from the other viewers.
        const double downloaded = viewer->status.value("downloaded").toDouble();
        const double fromSeeders = viewer->status.value("fromSeeders").toDouble();
        const bool fileSame = sha1Of(viewer->path) == swarmHash;
        const bool streamSame = read.finished() && read.hash() == swarmHash;
        identical += fileSame && streamSame ? 1 : 0;
        worstStall = std::max(worstStall, read.stallSeconds());
        // A viewer that never reached 2 s of media counts as 1e9 so the worst figure shows it.
        worstFirst = std::max(worstFirst, read.firstMediaSeconds() < 0 ? 1e9 : read.firstMediaSeconds());
        stallsInAll += read.stallSeconds();
        std::printf("%-10s %6.0fs %11.2fs %7d %8.1fs %8.1f MiB %10.1f MiB %6.1f MiB %7d %8d %5s %s\n", qPrintable(viewer->name),
                    viewer->joinedAt, read.firstMediaSeconds(), read.stalls(), read.stallSeconds(), fromSeeders / 1048576,
                    (downloaded - fromSeeders) / 1048576, viewer->status.value("uploaded").toDouble() / 1048576,
                    viewer->status.value("hashFailures").toInt(), restartsIn(viewer->log), fileSame ? "same" : "NOT",
                    streamSame ? "same" : qPrintable("NOT " + read.failure()));
    }
    if (settings.stallList) {
        std::printf("\nstalls (seconds since the viewer's click @ media seconds played: seconds stalled)\n");
        for (Member *viewer : viewersList) {
            std::printf("%-10s", qPrintable(viewer->name));
            for (const PlayerRead::Stall &stall : viewer->reader->stallList())
                std::printf(" %.1f@%.1f:%.1f", stall.at, stall.mediaSeconds, stall.lasted);
            std::printf("\n");
        }
    }
    // How many whole media the seed uploaded: 24 MiB sent of a 16 MiB media is 1.50 copies.
    const double copies = seedStatus.value("uploaded").toDouble() / settings.size;
    std::printf("\nworst stall %.1f s (all viewers %.1f s); worst click to 2 s of media %.2f s; the seed sent %.2f copies; "
                "%d of %d viewers byte-identical (file and stream)\n",
                worstStall, stallsInAll, worstFirst, copies, identical, settings.viewers);
    // A differing viewer or --log-pieces keeps the run's folder instead of removing it.
    if (identical < settings.viewers || settings.logPieces) {
        // The files, the terminals' logs and their state stay for a look at what differed (or
        // at the pieces' ways).
        work.setAutoRemove(false);
        std::printf("kept for a look: %s\n", qPrintable(work.path()));
    }
    std::fflush(stdout);

    // A lone viewer of a media nobody else has, from the capped seed alone.
    QElapsedTimer click;
    click.start();
    // The solo media is on the seed alone, so this viewer cannot get it from any peer.
    const QJsonObject added = ask(*loneViewer, {{"cmd", "add"}, {"address", soloAddress}, {"mode", "play"}});
    const QUrl stream(added.value("stream").toString());
    startRead(*loneViewer, network.get(), lone, stream, 0, click, settings);
    waitFor([&] { return loneViewer->reader->firstMediaSeconds() >= 0 || !loneViewer->reader->failure().isEmpty(); }, 60000);
    const double loneFirst = loneViewer->reader->firstMediaSeconds();
    // 80 % of the media: 16 MiB gives offset 13421772.
    const qint64 seekTo = settings.size * 8 / 10;
    click.restart();
    // A fresh read from the seek offset, timed from the restarted click.
    startRead(*loneViewer, network.get(), lone, stream, seekTo, click, settings);
    waitFor([&] { return loneViewer->reader->firstMediaSeconds() >= 0 || !loneViewer->reader->failure().isEmpty(); }, 60000);
    const double seekFirst = loneViewer->reader->firstMediaSeconds();
    std::printf("lone viewer, the seed alone: click to 2 s of media %.2f s; a seek to 80 %% (not downloaded) to 2 s of "
                "media there %.2f s\n", loneFirst, seekFirst);
    if (settings.pauseSeconds > 0) {
        PlayerRead &read = *loneViewer->reader;
        read.setPaused(true);
        QTest::qWait(settings.pauseSeconds * 1000);
        const qint64 before = read.received();
        const double resumedAt = seconds(click);
        read.setPaused(false);
        // One second of media past what had arrived before the resume, capped at what is left
        // after the seek: with 1 MiB received and 256 KiB/s, 1.25 MiB.
        const qint64 wanted = std::min(settings.size - seekTo, before + settings.rate);
        waitFor([&] { return read.received() >= wanted || !read.failure().isEmpty(); }, 60000);
        // Both times count from the click, so the difference is the seconds from the resume until
        // that byte arrived.
        std::printf("after a pause of %d s: 1 s more media %.2f s after play (%s)\n", settings.pauseSeconds,
                    read.secondsWhenReceived(wanted) - resumedAt,
                    read.failure().isEmpty() ? "the stream went on" : qPrintable(read.failure()));
    }
    std::fflush(stdout);
    for (auto &member : swarm) {
        // Each reader, with its stream socket, goes before its terminal is asked to quit and
        // ended.
        member->reader.reset();
        ask(*member, {{"cmd", "quit"}});
        EndChild(member->process);
    }
    // Success only when every swarm viewer's file and stream both match the seed's media.
    return identical == settings.viewers ? 0 : 1;
}
