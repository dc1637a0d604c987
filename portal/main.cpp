// zorbidud-portal: the demo video portal that the Zorbidud client runs against.
#include "http/HttpServer.h"
#include "site/Portal.h"
#include "site/Seeder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

#include <csignal>

namespace {

// Prints the clips the pages refer to, one per line: file, tone in Hz, caption, subcaption (tab-separated).
void printMediaList()
{
    // A fresh Catalogue is enough here, so no data folder or account database is opened.
    QTextStream out(stdout);
    for (const ClipPlan &plan : Catalogue().clipPlans())
        out << plan.file << '\t' << plan.hertz << '\t' << plan.caption << '\t' << plan.subcaption << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorbidud-portal"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Demo video portal for the Zorbidud client, on 127.0.0.1 only."));
    options.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (0 picks a free one)."), QStringLiteral("port"),
                                  QStringLiteral("8431"));
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Data folder (media/ and the account database)."),
                                  QStringLiteral("folder"), QDir::home().filePath(QStringLiteral(".cache/zorbidud-portal")));
    const QCommandLineOption version(QStringLiteral("published-version"), QStringLiteral("Version announced in ad/ban.txt."),
                                     QStringLiteral("version"), QStringLiteral("3.1"));
    const QCommandLineOption control(QStringLiteral("control"),
                                     QStringLiteral("Test control: <path>=<normal|slow|fail|garbage|empty|drop|endless|crlf|amp|nul>[:<delay ms>]; repeatable."),
                                     QStringLiteral("rule"));
    const QCommandLineOption testControl(QStringLiteral("test-control"),
                                         QStringLiteral("Serve /admin/* to requests whose x-zorbidud-admin-token header carries the token printed at start."));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Do not log requests."));
    const QCommandLineOption logFile(QStringLiteral("log"), QStringLiteral("Append the request log to this file instead of stdout."),
                                     QStringLiteral("file"));
    const QCommandLineOption strict(QStringLiteral("strict"),
                                    QStringLiteral("Answer 404 to addresses re-encoded by a URL library (%25u, %7C, %253A)."));
    const QCommandLineOption mediaList(QStringLiteral("media-list"), QStringLiteral("Print the clips to generate and exit."));
    const QCommandLineOption terminal(QStringLiteral("terminal"),
                                      QStringLiteral("The terminal program that seeds the media (default: the one beside the client)."),
                                      QStringLiteral("program"), Seeder::defaultProgram());
    const QCommandLineOption noSeeding(QStringLiteral("no-seeding"), QStringLiteral("Do not seed the media."));
    const QCommandLineOption trackerInterval(QStringLiteral("tracker-interval"),
                                             QStringLiteral("Seconds between the announces the tracker asks for."),
                                             QStringLiteral("seconds"), QString::number(Tracker::DefaultIntervalSeconds));
    const QCommandLineOption seedUpload(QStringLiteral("seed-upload"),
                                        QStringLiteral("Cap the seeder's upload at KB kilobytes per second (0: no cap)."),
                                        QStringLiteral("KB"), QStringLiteral("0"));
    options.addOptions({port, data, version, control, testControl, quiet, logFile, strict, mediaList, terminal, noSeeding, trackerInterval,
                        seedUpload});
    // process prints help or an option error and exits the program on its own.
    options.process(app);

    // This runs before any value checks, so a bad --port does not stop the listing.
    if (options.isSet(mediaList)) {
        printMediaList();
        return 0;
    }

    QTextStream err(stderr);
    bool portOk = false;
    // toUInt accepts "70000", so the range check is needed; "-1" fails toUInt.
    const uint portNumber = options.value(port).toUInt(&portOk);
    if (!portOk || portNumber > 65535) {
        err << "zorbidud-portal: --port must be a number from 0 to 65535\n";
        return 2;
    }

    // toInt gives 0 for "abc" or "1.5", so those fail the at-least-1 check as well.
    const int intervalSeconds = options.value(trackerInterval).toInt();
    if (intervalSeconds < 1) {
        err << "zorbidud-portal: --tracker-interval must be a whole number of seconds, at least 1\n";
        return 2;
    }
    const QString dataFolder = QDir(options.value(data)).absolutePath();
    Portal portal(dataFolder, options.value(version));
    portal.setStrict(options.isSet(strict));
    portal.setTrackerInterval(intervalSeconds);
    // Rules are applied in order, and the first one that does not parse exits with 2. Exit code 2
    // marks bad options, and 1 marks runtime failures.
    for (const QString &rule : options.values(control)) {
        if (!portal.control().setFromText(rule)) {
            err << "zorbidud-portal: bad --control rule: " << rule << '\n';
            return 2;
        }
    }
    QString error;
    if (!portal.open(&error)) {
        err << "zorbidud-portal: " << error << '\n';
        return 1;
    }

    // The handler holds portal by reference; portal is declared earlier in main, so it is
    // destroyed after the server.
    HttpServer server([&portal](const HttpRequest &request) { return portal.handle(request); });
    QTextStream out(stdout);
    // Without --log the file name is empty and the file is never opened.
    QFile logOutput(options.value(logFile));
    QTextStream log(&logOutput);
    // With both --log and --quiet the file is still opened and created, but nothing is written to
    // it.
    if (options.isSet(logFile) && !logOutput.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        err << "zorbidud-portal: cannot write the log file " << logOutput.fileName() << '\n';
        return 1;
    }
    if (!options.isSet(quiet))
        server.setLog(options.isSet(logFile) ? &log : &out);
    if (!server.listen(quint16(portNumber))) {
        err << "zorbidud-portal: cannot listen on 127.0.0.1:" << portNumber << '\n';
        return 1;
    }
    // This uses the bound port, which differs from the option when --port 0 picks a free one.
    const QString trackerUrl = QStringLiteral("http://127.0.0.1:%1/announce").arg(server.port());
    Seeder seeder(options.value(terminal), QDir(dataFolder).filePath(QStringLiteral("media")));
    // A value that is not a number reads as 0, meaning no cap.
    seeder.setUploadLimit(options.value(seedUpload).toInt());
    // The seeder is attached even with --no-seeding; only its start is skipped.
    portal.setSeeder(&seeder, trackerUrl);
    if (!options.isSet(noSeeding) && !seeder.start(trackerUrl))
        err << "zorbidud-portal: not seeding: no terminal program at " << options.value(terminal) << Qt::endl;
    if (options.isSet(testControl)) {
        QByteArray token(16, '\0');
        // 16 random bytes fill four 32-bit words, and toHex turns them into a 32-character token.
        QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(token.data()),
                                             reinterpret_cast<quint32 *>(token.data() + token.size()));
        portal.allowTestControl(token.toHex());
        out << "zorbidud-portal admin token " << token.toHex() << Qt::endl;
    }
    // Printed only after listen succeeds, so the port shown is the real one.
    out << "zorbidud-portal listening on http://127.0.0.1:" << server.port() << "/ data " << dataFolder << Qt::endl;

    // A log reader that went away must not end the portal.
    std::signal(SIGPIPE, SIG_IGN);
    // Control stays in the event loop until the process is ended.
    return app.exec();
}
