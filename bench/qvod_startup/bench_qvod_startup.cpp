// The same 1280x720 clip, offered by the demo portal as an http episode (title 101) and as
// a "qvod://" episode (title 103): the time from the link action to the first frame for
// each, interleaved over several runs with a fresh client each time, and the CPU the
// client's terminal spends while it fetches and streams the clip. Run under a display
// (scripts/bench provides one).
#include "PortalProcess.h"
#include "ProcessFigures.h"
#include "RealWindow.h"
#include "app/BA1.h"
#include "shell/MainWidgets.h"
#include "platform/PlayerControl.h"
#include "platform/WebView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 5;
constexpr int ClipSeconds = 20;
// At 10 s it stays below the 20 s clip length, so the CPU reading ends while the clip is still
// playing.
constexpr int StreamSeconds = 10;

// The first episode link of a title's play page, as a click would follow it.
QString firstEpisodeLink(const QString &base, const QString &title)
{
    // The page escapes '&' as "&amp;", which is undone so the link carries its query exactly as a
    // click would.
    const QString page = QString::fromUtf8(FetchForTest(base + "pp.htm?" + title + "-1-1-x-11")).replace("&amp;", "&");
    QString link = QRegularExpression("razeri://[^\"'<>\\s]+").match(page).captured(0);
    // A trailing slash is chopped so the link ends where the episode address does.
    if (link.endsWith(u'/'))
        link.chop(1);
    return link;
}

// A -1 figure means it was not measured; failure stays empty when the run worked.
struct Run {
    double firstFrameMs = -1;     // link action to the player playing
    double terminalCorePercent = -1;
    QString failure;
};

// One fresh client follows `link` and plays until `StreamSeconds` after its first frame.
Run measure(const QString &base, const QString &link, bool peerToPeer)
{
    Run run;
    RealWindow client(base);
    if (!client.started) {
        run.failure = "the client did not start";
        return run;
    }
    BA1 &window = client.window();
    // The client counts as ready once its wait widget hides, within 30 s.
    if (!QTest::qWaitFor([&] { return !window.widgets().wait->isVisible(); }, 30000)) {
        run.failure = "the client stayed busy";
        return run;
    }
    qint64 terminal = 0;
    // For the peer path the terminal is pinged until it reports a pid, within 15 s; that pid is
    // the process whose CPU is read.
    if (peerToPeer && !QTest::qWaitFor([&] {
            terminal = AskTerminal({{"cmd", "ping"}}).value("pid").toInteger();
            return terminal != 0;
        }, 15000)) {
        run.failure = "no terminal answered";
        return run;
    }
    QTest::qWait(500);
    // The http path reads no terminal, so its baseline is 0 and it never computes a percentage.
    const double cpuBefore = peerToPeer ? ProcessFigures::cpuSeconds(terminal) : 0;
    QElapsedTimer clock;
    clock.start();
    window.web(1)->navigate(link);
    // The first frame is taken as the moment the player reports Playing; on timeout the message
    // holds the status strip text and the terminal's file list.
    if (!QTest::qWaitFor([&] { return window.player()->playState() == PlayerControl::Playing; }, 60000)) {
        run.failure = "no first frame within 60 s; the status strip shows \"" + window.widgets().zhun->text()
            + "\"; terminal " + QString::number(terminal) + ": "
            + QString::fromUtf8(QJsonDocument(AskTerminal({{"cmd", "files"}})).toJson(QJsonDocument::Compact));
        return run;
    }
    run.firstFrameMs = clock.nsecsElapsed() / 1e6;
    if (peerToPeer) {
        QTest::qWait(StreamSeconds * 1000);
        const double cpuAfter = ProcessFigures::cpuSeconds(terminal);
        if (cpuBefore >= 0 && cpuAfter >= 0)
            run.terminalCorePercent = 100.0 * (cpuAfter - cpuBefore) / (clock.nsecsElapsed() / 1e9);
    }
    return run;
}

// The portal's data folder with the clip as the first episode of an http and of a qvod:// title.
bool makePortalData(const QString &folder)
{
    const QDir media(folder + "/media");
    // The same bytes serve as title 101's and title 103's first episode, so both paths fetch an
    // identical clip.
    if (!QDir().mkpath(media.path())
        || ProcessFigures::makeClip(media.filePath("t101e01.mp4"), 1280, 720, ClipSeconds, 2500).isEmpty()
        || !QFile::copy(media.filePath("t101e01.mp4"), media.filePath("t103e01.mp4")))
        return false;
    QProcess maker;
    maker.start(ZORB_REAL_TERMINAL, {"--make-torrent", media.filePath("t103e01.mp4")});
    if (!maker.waitForFinished(60000) || maker.exitCode() != 0)
        return false;
    QFile address(media.filePath("t103e01.mp4.qvod"));
    // The torrent maker's standard output becomes the .qvod address file beside the clip; empty
    // output counts as failure.
    return address.open(QIODevice::WriteOnly) && address.write(maker.readAllStandardOutput()) > 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("ZORBIDUD_MPV_AO", "null");
    PrepareEndToEndTest();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption seedUpload("seed-upload", "Cap the portal's seeder at KB kilobytes per second (0: no cap).",
                                        "KB", "0");
    parser.addOption(seedUpload);
    parser.addHelpOption();
    parser.process(app);
    QTemporaryDir data;
    if (!makePortalData(data.path())) {
        std::fprintf(stderr, "could not make the clip and its torrent (ffmpeg, zorbidud-terminal)\n");
        return 1;
    }
    // The --seed-upload value is passed through to the portal, where 0 leaves its seeder uncapped.
    PortalProcess portal({"--quiet", "--seed-upload", parser.value(seedUpload)}, 0, data.path());
    if (!portal.isReady()) {
        std::fprintf(stderr, "the demo portal did not start\n");
        return 1;
    }
    const QString http = firstEpisodeLink(portal.baseUrl(), "101");
    const QString peer = firstEpisodeLink(portal.baseUrl(), "103");
    // Each link must carry its encoded episode address after "&&&", so the two runs really take
    // different paths.
    if (!http.contains("&&&http%3A//") || !peer.contains("&&&qvod%3A//")) {
        std::fprintf(stderr, "the portal does not offer the clip as http and qvod:// episodes\n");
        return 1;
    }
    std::printf("A %d s 1280x720 H.264/AAC clip (%.1f MB) from the demo portal on loopback (its seeder %s); link "
                "action to first frame, a fresh client each run, http and qvod:// taking turns (median of %d)\n",
                ClipSeconds, QFileInfo(data.filePath("media/t101e01.mp4")).size() / 1e6,
                parser.value(seedUpload).toInt() > 0 ? qPrintable("capped at " + parser.value(seedUpload) + " KB/s") : "uncapped",
                Runs);
    std::fflush(stdout);
    std::vector<double> httpMs, peerMs, terminalCpu;
    for (int i = 0; i < Runs; ++i) {
        const Run overHttp = measure(portal.baseUrl(), http, false);
        const Run overPeers = measure(portal.baseUrl(), peer, true);
        if (overHttp.firstFrameMs >= 0)
            httpMs.push_back(overHttp.firstFrameMs);
        // A qvod run is kept only when both its first frame and its terminal CPU were measured, so
        // peerMs and terminalCpu stay the same length.
        if (overPeers.firstFrameMs >= 0 && overPeers.terminalCorePercent >= 0) {
            peerMs.push_back(overPeers.firstFrameMs);
            terminalCpu.push_back(overPeers.terminalCorePercent);
        }
        // A failed run prints -1 with its failure text.
        std::printf("run %d: http %6.0f ms %s  qvod %6.0f ms %s  terminal %5.2f %% of a core\n", i + 1,
                    overHttp.firstFrameMs, qPrintable(overHttp.failure), overPeers.firstFrameMs,
                    qPrintable(overPeers.failure), overPeers.terminalCorePercent);
        std::fflush(stdout);
    }
    // With no successful run on either path no median can be compared, so it exits 1.
    if (httpMs.empty() || peerMs.empty())
        return 1;
    if (httpMs.size() < size_t(Runs) || peerMs.size() < size_t(Runs))
        std::printf("FAILED RUNS: http %zu of %d, qvod %zu of %d showed no first frame; medians of the others\n",
                    Runs - httpMs.size(), Runs, Runs - peerMs.size(), Runs);
    // Example: 1800 ms over 1200 ms gives 1.50x.
    const double ratio = ProcessFigures::median(peerMs) / ProcessFigures::median(httpMs);
    std::printf("first frame: http %.0f ms, qvod:// %.0f ms: %.2fx the http path (aim: at most 1.5x)\n",
                ProcessFigures::median(httpMs), ProcessFigures::median(peerMs), ratio);
    std::printf("terminal CPU from the link action to %d s after the first frame: %.2f %% of a core (aim: under 5 %%)\n",
                StreamSeconds, ProcessFigures::median(terminalCpu));
    return 0;
}
