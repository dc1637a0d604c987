// zorbidud-terminal: the background program that fetches, seeds and streams "qvod://" media.
#include "terminal/ControlServer.h"
#include "terminal/StreamServer.h"
#include "terminal/TerminalLog.h"
#include "terminal/TorrentEngine.h"
#include "terminal/TorrentMaker.h"
#include "core/terminal/TerminalProtocol.h"
#include "core/localsocket/TerminalRequest.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The signal handler writes to end [1] and the event loop reads end [0]; both stay -1 until
// quitOnSignals creates the pair.
int signalPipe[2] = {-1, -1};

// This runs inside a signal handler, so it does nothing but write one byte, a call that is safe
// there; the result is ignored because nothing more can be done in a handler.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so the terminal ends in the same order as on "quit".
void quitOnSignals(QCoreApplication &app)
{
    // Without the pair, no handlers are installed and SIGTERM and SIGINT keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    // The notifier is parented to the application, so it lives as long as the event loop that
    // quits on it.
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        // The byte is read off so the notifier does not fire again for the same signal.
        [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
        qInfo("ending: asked by a signal");
        QCoreApplication::quit();
    });
    // The handlers go in only after the notifier exists, so any byte they write has a reader.
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
}

// True when a terminal answers a ping on `path`.
bool terminalAnswers(const QString &path)
{
    // A missing answer, or one without a true "ok", counts as no terminal.
    return TerminalProtocol::ask(path, {{"cmd", "ping"}}, 1000, 2000).value("ok").toBool();
}

// Logs the message and gives exit status 2, which every failing path of main returns.
int fail(const QString &message)
{
    qCritical().noquote() << "zorbidud-terminal:" << message;
    return 2;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(TerminalProtocol::ProgramName);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fetches, seeds and streams qvod:// media for Zorbidud."));
    parser.addHelpOption();
    const QCommandLineOption downloadDir("download-dir", "Folder the media are saved in (required).", "DIR");
    const QCommandLineOption tracker("tracker", "Announce URL of the tracker.", "URL");
    // The socket path has a default, so isSet on it is true only when it is given on the command
    // line; seeding mode relies on that.
    const QCommandLineOption socketPath("socket", "Control socket path.", "PATH", TerminalProtocol::defaultSocketPath());
    const QCommandLineOption noDht("no-dht", "No distributed hash table.");
    const QCommandLineOption noLsd("no-lsd", "No local service discovery.");
    const QCommandLineOption noPex("no-pex", "No peer exchange.");
    const QCommandLineOption listenPort("listen-port", "Port for peers (0: any).", "N", "0");
    const QCommandLineOption maxDownload("max-download", "Download at most KB kilobytes per second (0: no limit).", "KB", "0");
    const QCommandLineOption stateDir("state-dir", "Folder the terminal keeps its own state in (the media's resume data); none when not given.", "DIR");
    const QCommandLineOption maxUpload("max-upload", "Send at most KB kilobytes per second (0: no limit).", "KB", "0");
    const QCommandLineOption noSeed("no-seed", "Complete media are not offered to other viewers.");
    const QCommandLineOption loopbackOnly("loopback-only", "Peers on this machine only: listen on 127.0.0.1, no port mapping, no DHT or LSD.");
    const QCommandLineOption seedDir("seed-dir", "Seeding mode: seed every .torrent of DIR with its media beside it; a control socket only with --socket.", "DIR");
    const QCommandLineOption trustFiles("trust-files", "Seeding mode: start seeding without reading the files through first.");
    const QCommandLineOption makeTorrent("make-torrent", "Write FILE.torrent (v1 only) and print FILE's qvod:// address.", "FILE");
    const QCommandLineOption pieceSize("piece-size", "Piece size in bytes for --make-torrent (0: by size).", "BYTES", "0");
    const QCommandLineOption maxMedia("max-media", "Hold at most N media; a further add is refused.", "N",
                                      QString::number(ControlServer::DefaultMaxMedia));
    const QCommandLineOption logPieces("log-pieces", "The log also tells each block asked for and received (with the peer), each piece in and where each read waits.");
    parser.addOptions({downloadDir, stateDir, tracker, socketPath, noDht, noLsd, noPex, listenPort, maxDownload, maxUpload, noSeed, loopbackOnly, seedDir,
                       trustFiles, makeTorrent, pieceSize, maxMedia, logPieces});
    // process() itself ends the program on --help or an unknown option.
    parser.process(app);
    QTextStream out(stdout);
    // The log starts here without a state folder, so that torrent making, seeding mode and early
    // failures are logged too; the user's terminal restarts the log later with its state folder.
    TerminalLog::start(QString());

    // Torrent-making mode writes FILE.torrent beside FILE, prints the address and exits without
    // starting an engine or a socket.
    if (parser.isSet(makeTorrent)) {
        QString error;
        const QString media = parser.value(makeTorrent);
        // A piece size that is not a number reads as 0, which means chosen by size.
        const QString address = MakeTorrent(media, media + QStringLiteral(".torrent"), parser.value(pieceSize).toInt(), &error);
        if (address.isEmpty())
            return fail(error);
        out << address << '\n';
        return 0;
    }

    EngineSettings settings;
    settings.tracker = parser.value(tracker);
    settings.dht = !parser.isSet(noDht);
    settings.lsd = !parser.isSet(noLsd);
    settings.pex = !parser.isSet(noPex);
    settings.listenPort = parser.value(listenPort).toInt();
    settings.loopbackOnly = parser.isSet(loopbackOnly);
    settings.maxDownloadKB = parser.value(maxDownload).toInt();
    settings.maxUploadKB = parser.value(maxUpload).toInt();
    settings.seed = !parser.isSet(noSeed);
    settings.logPieces = parser.isSet(logPieces);
    // The signal handlers are installed before either mode enters its event loop.
    quitOnSignals(app);

    // In seeding mode the seed folder doubles as the download folder, and there is no ping or
    // lock, so several seeders can run side by side.
    if (parser.isSet(seedDir)) {
        settings.downloadDir = QDir(parser.value(seedDir)).absolutePath();
        settings.seeder = true;
        TorrentEngine engine(settings);
        QString error;
        if (!engine.start(&error))
            return fail(error);
        int seeded = 0;
        const QDir folder(settings.downloadDir);
        // Each .torrent is taken in name order; one that fails is logged and skipped, and the rest
        // are still seeded.
        for (const QString &name : folder.entryList({QStringLiteral("*.torrent")}, QDir::Files, QDir::Name)) {
            if (engine.seedTorrentFile(folder.filePath(name), parser.isSet(trustFiles), &error))
                ++seeded;
            else
                qWarning().noquote() << "zorbidud-terminal:" << error;
        }
        // Asked for a control socket, a seeder answers "status" (what it sent) and "quit" there.
        ControlServer control(&engine, nullptr);
        if (parser.isSet(socketPath)) {
            if (!control.listen(parser.value(socketPath), &error))
                return fail(parser.value(socketPath) + QStringLiteral(": ") + error);
            // The quit is queued, so it runs after the control server has finished with the
            // request that asked for it.
            QObject::connect(&control, &ControlServer::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        out << "zorbidud-terminal seeding " << seeded << " media on port " << engine.peerPort() << Qt::endl;
        return app.exec();
    }

    if (!parser.isSet(downloadDir))
        return fail(QStringLiteral("--download-dir is required"));
    settings.downloadDir = QDir(parser.value(downloadDir)).absolutePath();
    settings.stateDir = parser.value(stateDir);
    const QString path = parser.value(socketPath);
    // One terminal per user: a second one leaves the running one alone.
    if (terminalAnswers(path))
        return 0;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The lock file sits beside the socket and is held for as long as main runs; tryLock waits up
    // to 5000 ms for it.
    QLockFile lock(path + QStringLiteral(".lock"));
    // The holder may be a terminal still coming up, so it is pinged again; if it answers, the exit
    // status is 0 rather than a failure.
    if (!lock.tryLock(5000))
        return terminalAnswers(path) ? 0 : fail(QStringLiteral("another terminal holds ") + lock.fileName());
    // The terminal is asked once more with the lock held; only when nobody answers does this
    // process go on to serve.
    if (terminalAnswers(path))
        return 0;

    // From here on this is the user's one terminal: what it does goes to its log.
    TerminalLog::start(settings.stateDir);
    TorrentEngine engine(settings);
    QString error;
    // start fails, with its reason, when the download folder cannot be used.
    if (!engine.start(&error))
        return fail(error);
    StreamServer streams(&engine);
    if (!streams.listen())
        return fail(QStringLiteral("no loopback port for the stream server"));
    // A --max-media that is 0, negative or not a number becomes 1.
    ControlServer control(&engine, &streams, qMax(1, parser.value(maxMedia).toInt()));
    if (!control.listen(path, &error))
        return fail(path + QStringLiteral(": ") + error);
    QObject::connect(&control, &ControlServer::quitRequested, &app, [] {
        qInfo("ending: the client asked");
        QCoreApplication::quit();
    }, Qt::QueuedConnection);
    qInfo().noquote() << "started: version 3.1, pid" << QCoreApplication::applicationPid() << "download folder"
                      << settings.downloadDir << "tracker" << (settings.tracker.isEmpty() ? QStringLiteral("none") : settings.tracker)
                      << "peers on port" << engine.peerPort();
    // This line goes to stdout only once the engine, the stream server and the control socket are
    // all up.
    out << "zorbidud-terminal ready on " << path << " peers " << engine.peerPort() << " stream " << streams.port()
        << Qt::endl;
    const int status = app.exec();
    // Once the loop ends, whether the client asked or a signal came, stop saves resume data, tells
    // the tracker and closes files before the servers and the engine are destroyed.
    engine.stop();
    qInfo("ended");
    return status;
}
