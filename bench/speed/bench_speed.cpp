// The client beside its peers, in one run, interleaved, several times: start-up to the
// portal's home page and memory against a bare one-view browser; playback and pause CPU,
// hand-off of a clip, the first media of a run and memory growth over many plays (then as
// many again) against mpv; a later copy that only hands over a file; the next episode
// against a cold start of one.
// Prints each figure with its peer, the ratio and the goal. Run it under a display
// (scripts/bench provides one).
//   bench_speed [startup] [playback] [first] [episodes] [memory]   (default: all; runs: $ZORBIDUD_BENCH_RUNS,
//   the player's moments of each episode run with $ZORBIDUD_BENCH_VERBOSE set)
#include "ClientUnderTest.h"
#include "DevToolsClient.h"
#include "Moments.h"
#include "MpvPeer.h"
#include "PortalProcess.h"
#include "ProcessFigures.h"
#include "PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

using ProcessFigures::median;

namespace {

// Given to every MpvPeer and printed in the playback row's peer label, so mpv's window is as large
// as the client's video area.
constexpr int VideoWidth = 726, VideoHeight = 440;  // the client's video area in its first-start window
// ReadStart waits until this long after the start before reading, and the first-media runs idle
// this long before the hand-off.
constexpr double SettleSeconds = 10;                 // start to the memory reading
constexpr double PlaySeconds = 20;
constexpr double PausedSeconds = 15;
// QuietPercentOver divides its CPU count by this, so it is also the length of the idle stretch.
constexpr double IdleSeconds = 10;                   // after the memory reading, the home page shown
// GrowthOver runs two stretches of this many plays, alternating between the first two clips.
constexpr int Plays = 30;

// Evaluated in view Web1: -1 if the address ends in neither '?31' nor '/', 0 while the load has
// not ended, else timeOrigin plus loadEventEnd, an epoch time in ms comparable with the epoch ms
// taken at start; ReadStart counts only values above 0 as a load.
const char HomeLoadEnd[] =
    "(function(){var n=performance.getEntriesByType('navigation')[0];"
    "if(!location.href.endsWith('?31')&&!location.href.endsWith('/'))return -1;"
    "return (n&&n.loadEventEnd>0)?performance.timeOrigin+n.loadEventEnd:0;})()";

int Runs()
{
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so that
    // case, like a negative value, falls back to 3 runs.
    const int runs = qEnvironmentVariableIntValue("ZORBIDUD_BENCH_RUNS");
    return runs > 0 ? runs : 3;
}

// One line of the table.
struct Row {
    QString figure;
    QString client;
    QString peer;
    QString ratio;
    QString goal;
    QString holds;
};
// Each Measure function appends its rows in the order main calls them; PrintTable prints them once
// at the end.
std::vector<Row> Table;

// Two decimals, e.g. 1.234 becomes "1.23 s".
QString Seconds(double s) { return QString::asprintf("%.2f s", s); }
QString Ratio(double r) { return QString::asprintf("%.2fx", r); }
QString Holds(bool holds) { return holds ? QStringLiteral("yes") : QStringLiteral("NO"); }

// The format must hold exactly one %s; the flush makes progress show at once when stdout is piped.
void Note(const char *format, const QString &text) { std::printf(format, qPrintable(text)); std::fflush(stdout); }

// ---- start-up and memory after start ----

struct Start {
    // ok is set only when the page reported a load end; idlePercent stays -1 for the bare browser.
    bool ok = false;
    double homeSeconds = 0;
    double pssMiB = 0;
    double idlePercent = -1;  // measured for the client only
};

// A program's processes, without the peer-to-peer terminal the client starts: a separate
// background program that outlives it, not part of what is compared with the peers.
QList<qint64> WindowTree(qint64 pid)
{
    return ProcessFigures::tree(pid, QStringLiteral("zorbidud-terminal"));
}

// Reads the page's own time of its load's end, and the whole tree's memory, 10 s after start.
Start ReadStart(qint64 pid, double startedAt, double startedAtEpochMs, int devToolsPort)
{
    Start s;
    // startedAt is on Now()'s clock and only sets the wait; the epoch ms are kept apart because
    // the page's figure is an epoch time.
    Pause(startedAt + SettleSeconds - Now());
    s.pssMiB = ProcessFigures::memory(WindowTree(pid)).pssMiB;
    const DevToolsClient pages(devToolsPort);
    const double loadEnd = pages.evaluate(pages.pageOfView("Web1"), HomeLoadEnd).toDouble();
    s.ok = loadEnd > 0;
    // E.g. started at epoch 1000000 ms with a load end of 1001850 ms gives 1.85 s; the figure
    // counts only when ok.
    s.homeSeconds = (loadEnd - startedAtEpochMs) / 1000.0;
    return s;
}

Start StartBareBrowser(const QString &page)
{
    // The port goes into QTWEBENGINE_REMOTE_DEBUGGING, so ReadStart's DevToolsClient can reach the
    // browser's page.
    const int port = FreeLoopbackPort();
    QProcess browser;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    env.insert("QTWEBENGINE_REMOTE_DEBUGGING", QStringLiteral("127.0.0.1:%1").arg(port));
    browser.setProcessEnvironment(env);
    browser.setStandardOutputFile(QProcess::nullDevice());
    browser.setStandardErrorFile(QProcess::nullDevice());
    // Both clocks are read just before start, so the time to the home page includes launching the
    // program.
    const double epochMs = double(QDateTime::currentMSecsSinceEpoch()), at = Now();
    browser.start(QStringLiteral(ZORB_BARE_BROWSER), {page});
    browser.waitForStarted();
    const Start s = ReadStart(browser.processId(), at, epochMs, port);
    // The browser is stopped and waited on for up to 5 s before the client of the same run starts.
    browser.terminate();
    browser.waitForFinished(5000);
    return s;
}

double CpuOver(const std::function<QList<qint64>()> &pids, double seconds)
{
    // pids is called at both ends, so a function that walks the tree afresh sees processes that
    // appeared during the stretch.
    const double before = ProcessFigures::cpuSeconds(pids());
    Pause(seconds);
    return ProcessFigures::cpuSeconds(pids()) - before;
}

// The share of a core the processes use while nothing happens, in per cent, from the
// scheduler's exact count: one clock tick in 15 s would already be 0.07 %.
double QuietPercentOver(const std::function<QList<qint64>()> &pids, double seconds)
{
    const auto before = ProcessFigures::threadCpuNs(pids());
    Pause(seconds);
    // E.g. 0.015 CPU seconds across all threads over 15 s gives 100 * 0.015 / 15 = 0.1 %.
    return 100.0 * ProcessFigures::cpuSecondsBetween(before, ProcessFigures::threadCpuNs(pids())) / seconds;
}

Start StartClient(const QString &portal, const QString &bus)
{
    ClientUnderTest client(portal, bus);
    Start s = ReadStart(client.pid(), client.startedAt(), client.startedAtEpochMs(), client.devToolsPort());
    // The tree is taken once, after the settle, and the lambda returns that same list for both
    // readings.
    const QList<qint64> tree = WindowTree(client.pid());
    s.idlePercent = QuietPercentOver([&] { return tree; }, IdleSeconds);
    return s;
}

void MeasureStartUp(const QString &portal, const QString &bus)
{
    std::vector<double> clientHome, bareHome, clientPss, barePss, clientIdle;
    // Bare browser and client alternate within each run, so any change in the machine over time
    // falls on both.
    for (int run = 0; run < Runs(); ++run) {
        // "?31" is appended so the bare browser opens an address that HomeLoadEnd accepts.
        const Start bare = StartBareBrowser(portal + "?31");
        const Start client = StartClient(portal, bus);
        std::printf("  start-up run %d: client %.2f s %.0f MiB (then idle %.2f %%), bare browser %.2f s %.0f MiB%s\n",
                    run + 1, client.homeSeconds, client.pssMiB, client.idlePercent, bare.homeSeconds, bare.pssMiB,
                    client.ok && bare.ok ? "" : " (a home page did not load)");
        std::fflush(stdout);
        // A run where either home page failed is printed but left out of all five medians, so the
        // lists stay paired.
        if (!client.ok || !bare.ok)
            continue;
        clientHome.push_back(client.homeSeconds);
        bareHome.push_back(bare.homeSeconds);
        clientPss.push_back(client.pssMiB);
        barePss.push_back(bare.pssMiB);
        clientIdle.push_back(client.idlePercent);
    }
    const double home = median(clientHome), bareH = median(bareHome);
    const double pss = median(clientPss), bareP = median(barePss);
    // E.g. client 1.50 s against bare 1.25 s gives 1.20x, which holds against 1.25x.
    Table.push_back({"exec -> portal home complete", Seconds(home), "bare 1-view browser " + Seconds(bareH),
                     Ratio(home / bareH), "<= 1.25x", Holds(home <= 1.25 * bareH)});
    Table.push_back({"whole-tree PSS 10 s after start", QString::asprintf("%.0f MiB", pss),
                     QString::asprintf("bare 1-view browser %.0f MiB", bareP), Ratio(pss / bareP), "<= 1.2x",
                     Holds(pss <= 1.2 * bareP)});
    const double idle = median(clientIdle);
    // Idle CPU has no peer, so only the absolute goal is checked.
    Table.push_back({"CPU while idle on the home page (% of a core)", QString::asprintf("%.2f %%", idle), "-", "-",
                     "<= 0.1 %", Holds(idle <= 0.1)});
}

// ---- playback, pause and hand-off ----

struct Playback {
    // pausedPercent is a share of one core; handOffs holds one time per hand-off clip;
    // droppedFrames stays -1 until measured.
    double playingCpu = 0;   // CPU seconds over PlaySeconds
    double pausedPercent = 0;
    std::vector<double> handOffs;
    double coreMaking = 0;   // the client's first media: loading -> the player's core made
    double droppedFrames = -1;
    double endToNext = 0;  // mpv: the end of a clip to the next one playing
};

// A second run of the client program that is given a file while the first client runs; its figures
// come from runToEnd, its log and its thread names.
struct LaterCopy {
    ProcessFigures::Run run;
    int playerCores = 0;
    bool webEngine = false;
};
// Every later copy of every playback run is appended here, before that run's play check, and
// MeasurePlayback sums them all up once.
std::vector<LaterCopy> LaterCopies;
// Filled by MeasurePlayback and read by MeasureEpisodes, so the floor row shows only when playback
// ran earlier in the same invocation.
std::vector<double> MpvEndToNext;

// A web engine shows in a process by its browser threads.
bool HasWebEngineThreads(const QStringList &threads)
{
    // Any one thread whose name starts with either prefix is enough.
    for (const QString &name : threads)
        if (name.startsWith(QLatin1String("Chrome_")) || name.startsWith(QLatin1String("QtWebEngine")))
            return true;
    return false;
}

bool PlayClientClips(const QString &portal, const QString &bus, const QString &clip, const QStringList &handOffClips,
                     Playback &p)
{
    ClientUnderTest client(portal, bus, {clip});
    // since excludes earlier moments, so a clip that already played once is not taken as playing
    // again.
    const auto playing = [&](const QString &media, double since) {
        return WaitUntil([&] { return client.moments().find("playing", since, media).at > 0; }, 30);
    };
    if (!playing(clip, 0)) {
        Note("  the client did not play the clip: %s\n", QString::fromUtf8(client.lastOutput()));
        return false;
    }
    // The first media makes the player's libmpv core.
    const double loading = client.moments().find("loading", 0, clip).at;
    // The 'core'/'created' moment is looked up from the clip's loading moment on, so the
    // difference is the time spent making the core.
    p.coreMaking = client.moments().find("core", loading, "created").at - loading;
    Pause(1);
    // A fresh tree walk on each call, so CpuOver also counts processes that appear during
    // playback.
    const auto tree = [&] { return WindowTree(client.pid()); };
    // The player logs libmpv's count of dropped frames whenever it changes; those of the
    // measured stretch count, as with mpv (the first second overlaps the web views' start).
    const auto dropped = [&] { return client.moments().last("frame-drop-count").media.toDouble(); };
    const double droppedBefore = dropped();
    p.playingCpu = CpuOver(tree, PlaySeconds);
    p.droppedFrames = dropped() - droppedBefore;
    // A failed pause is only noted; the paused reading still runs.
    if (!client.pauseFromDesktop())
        Note("  %s\n", "the client's desktop controls did not pause it");
    // The 2 s lets the pause take effect before the quiet stretch starts.
    Pause(2);
    p.pausedPercent = QuietPercentOver(tree, PausedSeconds);
    QTemporaryDir logs;
    for (const QString &next : handOffClips) {
        const QString log = logs.filePath("copy.log");
        // One log path is reused, so the old log is removed first and the count holds only this
        // copy's lines.
        QFile::remove(log);
        // Taken before the copy starts, so the hand-off time includes the copy's whole run.
        const double at = Now();
        LaterCopy copy;
        copy.run = ProcessFigures::runToEnd({ZORB_CLIENT_PROGRAM, next}, client.environment(), log, true);
        QFile output(log);
        output.open(QIODevice::ReadOnly);
        // The number of times this copy's log reports making a player core.
        copy.playerCores = int(output.readAll().count("zorbidud.player: core created"));
        copy.webEngine = HasWebEngineThreads(copy.run.threads);
        LaterCopies.push_back(copy);
        // A failed hand-off ends the run, and the copies recorded so far stay in LaterCopies.
        if (!playing(next, at)) {
            Note("  the client did not play the handed-over clip: %s\n", QString::fromUtf8(client.lastOutput()));
            return false;
        }
        // The first playing moment of this clip after the hand-off, minus the hand-off's start.
        p.handOffs.push_back(client.moments().find("playing", at, next).at - at);
    }
    return true;
}

bool PlayMpvClips(const QString &clip, const QStringList &handOffClips, Playback &p)
{
    MpvPeer mpv(VideoWidth, VideoHeight);
    const auto restarted = [&](double since) {
        return WaitUntil([&] { return mpv.moments().find("playback-restart", since).at > 0; }, 30);
    };
    // send returns the time of the command, which serves as the since of the wait.
    if (!mpv.ready() || !restarted(mpv.send({"loadfile", clip})))
        return false;
    Pause(1);
    // Only mpv's own process, the peer's whole tree as far as this code measures it.
    const auto self = [&] { return QList<qint64>{mpv.pid()}; };
    const double droppedBefore = mpv.property("frame-drop-count").toDouble();
    p.playingCpu = CpuOver(self, PlaySeconds);
    p.droppedFrames = mpv.property("frame-drop-count").toDouble() - droppedBefore;
    mpv.send({"set_property", "pause", true});
    Pause(2);
    p.pausedPercent = QuietPercentOver(self, PausedSeconds);
    for (const QString &next : handOffClips) {
        // mpv was left paused, so it is unpaused before each loadfile, or the new file would load
        // paused.
        mpv.send({"set_property", "pause", false});
        const double at = mpv.send({"loadfile", next});
        if (!restarted(at))
            return false;
        p.handOffs.push_back(mpv.moments().find("playback-restart", at).at - at);
    }
    // The floor of a next episode: the next clip loaded when the engine reports the end.
    mpv.send({"observe_property", 1, "eof-reached"});
    const double since = Now();
    // The clip that ends here is the last hand-off clip, playing out.
    if (!WaitUntil([&] { return mpv.moments().find("eof-reached=true", since).at > 0; }, 30))
        return false;
    const double next = mpv.send({"loadfile", handOffClips.first()});
    if (!restarted(next))
        return false;
    // From the end of that clip to the first clip's restart, the least time a next episode could
    // take in mpv.
    p.endToNext = mpv.moments().find("playback-restart", next).at - mpv.moments().find("eof-reached=true", since).at;
    return true;
}

void MeasurePlayback(const QString &portal, const QString &bus, const QString &clip, const QStringList &shortClips)
{
    std::vector<double> clientCpu, mpvCpu, clientPaused, mpvPaused, clientHandOff, mpvHandOff, clientDropped, mpvDropped;
    std::vector<double> coreMaking;
    // One run fewer than the others but at least one: the default 3 gives 2 runs, and 1 gives 1.
    for (int run = 0; run < qMax(1, Runs() - 1); ++run) {
        Playback client, mpv;
        const bool clientOk = PlayClientClips(portal, bus, clip, shortClips, client);
        const bool mpvOk = PlayMpvClips(clip, shortClips, mpv);
        std::printf("  playback run %d: client %.1f s CPU, paused %.2f %%; mpv %.1f s CPU, paused %.2f %%%s\n", run + 1,
                    client.playingCpu, client.pausedPercent, mpv.playingCpu, mpv.pausedPercent,
                    clientOk && mpvOk ? "" : " (failed)");
        std::fflush(stdout);
        if (!clientOk || !mpvOk)
            continue;
        clientCpu.push_back(client.playingCpu);
        mpvCpu.push_back(mpv.playingCpu);
        clientPaused.push_back(client.pausedPercent);
        mpvPaused.push_back(mpv.pausedPercent);
        // Hand-offs of all successful runs are pooled, so the median is over every clip of every
        // run.
        clientHandOff.insert(clientHandOff.end(), client.handOffs.begin(), client.handOffs.end());
        mpvHandOff.insert(mpvHandOff.end(), mpv.handOffs.begin(), mpv.handOffs.end());
        coreMaking.push_back(client.coreMaking);
        clientDropped.push_back(client.droppedFrames);
        mpvDropped.push_back(mpv.droppedFrames);
        MpvEndToNext.push_back(mpv.endToNext);
    }
    const double cpu = median(clientCpu), mpvC = median(mpvCpu);
    const double dropped = median(clientDropped), mpvD = median(mpvDropped);
    Table.push_back({QString::asprintf("CPU for %.0f s of 1280x720 playback", PlaySeconds),
                     QString::asprintf("%.1f s (%.0f frames dropped)", cpu, dropped),
                     QString::asprintf("mpv --vo=gpu %dx%d %.1f s (%.0f dropped)", VideoWidth, VideoHeight, mpvC, mpvD),
                     Ratio(cpu / mpvC), "<= 1.1x, no more dropped", Holds(cpu <= 1.1 * mpvC && dropped <= mpvD)});
    const double paused = median(clientPaused), mpvP = median(mpvPaused);
    Table.push_back({"CPU while paused (% of a core)", QString::asprintf("%.2f %%", paused),
                     QString::asprintf("mpv paused %.2f %%", mpvP), mpvP > 0 ? Ratio(paused / mpvP) : QString("-"),
                     "<= 0.1 %", Holds(paused <= 0.1)});

    std::vector<double> wall, peak;
    int cores = 0, engines = 0;
    for (const LaterCopy &c : LaterCopies) {
        wall.push_back(c.run.wallSeconds);
        peak.push_back(c.run.peakMiB);
        // cores is the most cores any single copy made, and engines counts the copies with a web
        // engine; the goal needs both to be 0.
        cores = qMax(cores, c.playerCores);
        engines += c.webEngine;
    }
    const double w = median(wall), pk = median(peak);
    Table.push_back({"a later copy that only hands over a file",
                     QString::asprintf("%.2f s, %.0f MiB peak RSS, web engine %s, %d player core(s)", w, pk,
                                       engines ? "started" : "not started", cores),
                     "-", "-", "<= 0.15 s, <= 60 MiB, none", Holds(w <= 0.15 && pk <= 60 && !engines && !cores)});
    const double handOff = median(clientHandOff), mpvH = median(mpvHandOff);
    Table.push_back({"hand-off of a short clip -> playing", Seconds(handOff), "mpv loadfile " + Seconds(mpvH),
                     Ratio(handOff / mpvH), "<= 1.5x", Holds(handOff <= 1.5 * mpvH)});
    // An indented row for information only, with no goal.
    Table.push_back({"  (the first media after start: libmpv opened, core made)", Seconds(median(coreMaking)), "-", "-",
                     "-", "-"});
}

// ---- the first media of a run ----

// A client that has played nothing yet, idle on the portal's home page as a user finds it,
// is handed a clip by a later copy: seconds from the hand-off to playing, or -1.
double ClientFirstMedia(const QString &portal, const QString &bus, const QString &clip, bool &coreBefore)
{
    // Started with no clip, so it idles on the home page and no player core is needed until the
    // hand-off.
    ClientUnderTest client(portal, bus);
    Pause(SettleSeconds);
    const double at = Now();
    // Only reported in the run's line; runs are kept either way.
    coreBefore = client.moments().find("core", 0, "created").at > 0;
    // The later copy's own output is discarded; only the client's moments are read.
    ProcessFigures::runToEnd({ZORB_CLIENT_PROGRAM, clip}, client.environment(), "/dev/null");
    if (!WaitUntil([&] { return client.moments().find("playing", at, clip).at > 0; }, 30)) {
        Note("  the client did not play its first media: %s\n", QString::fromUtf8(client.lastOutput()));
        return -1;
    }
    return client.moments().find("playing", at, clip).at - at;
}

// mpv started idle as long before: its first loadfile to playing, or -1. With `windowFirst`
// its video output was made at its start; without, it is made for this media, as the
// client's is.
double MpvFirstMedia(const QString &clip, bool windowFirst)
{
    MpvPeer mpv(VideoWidth, VideoHeight, windowFirst);
    if (!mpv.ready())
        return -1;
    Pause(SettleSeconds);
    // Same settle as the client before the first loadfile.
    const double at = mpv.send({"loadfile", clip});
    if (!WaitUntil([&] { return mpv.moments().find("playback-restart", at).at > 0; }, 30))
        return -1;
    return mpv.moments().find("playback-restart", at).at - at;
}

void MeasureFirstMedia(const QString &portal, const QString &bus, const QString &clip)
{
    std::vector<double> client, mpv, mpvWindowFirst;
    for (int run = 0; run < Runs(); ++run) {
        bool coreBefore = false;
        const double c = ClientFirstMedia(portal, bus, clip, coreBefore);
        // Each client run is paired with two mpv runs, one without and one with a window made at
        // start.
        const double m = MpvFirstMedia(clip, false), w = MpvFirstMedia(clip, true);
        std::printf("  first media run %d: client %.2f s (player core made before the hand-off: %s), mpv %.2f s "
                    "(its window made at its start: %.2f s)\n",
                    run + 1, c, coreBefore ? "yes" : "no", m, w);
        std::fflush(stdout);
        // A -1 from any of the three drops the whole run from all three medians.
        if (c < 0 || m < 0 || w < 0)
            continue;
        client.push_back(c);
        mpv.push_back(m);
        mpvWindowFirst.push_back(w);
    }
    const double c = median(client), m = median(mpv);
    Table.push_back({"first media of a run: hand-off -> playing", Seconds(c), "mpv's first loadfile " + Seconds(m),
                     Ratio(c / m), "<= 1.5x", Holds(c <= 1.5 * m)});
    Table.push_back({"  (mpv with its window made at its start)", "-", "mpv " + Seconds(median(mpvWindowFirst)), "-", "-",
                     "-"});
}

// ---- next episode against a cold start ----

struct Episodes {
    bool ok = false;
    double coldStart = 0;
    double next = 0;
    // Whether the next episode's file was complete under the client's home when the first episode
    // ended.
    bool nextOnDisk = false;
};

Episodes PlayEpisodes(const QString &portal, const QString &bus, const QString &warmUpClip)
{
    Episodes e;
    // The client plays a clip first: the player's core exists, as in a client that has played
    // before, so the cold start is the episode's own (its media not yet on disk).
    ClientUnderTest client(portal, bus, {warmUpClip});
    const DevToolsClient pages(client.devToolsPort());
    // Polls with a 0.2 s pause between failed tries, within WaitUntil's limit of 30.
    const auto until = [](const std::function<bool()> &done) {
        return WaitUntil([&] {
            if (done())
                return true;
            Pause(0.2);
            return false;
        }, 30);
    };
    // Steps in order, each of which must succeed: the warm-up clip plays, Web1 shows the home
    // page, a link is clicked there, and Web5 shows the play page.
    if (!until([&] { return client.moments().find("playing", 0, warmUpClip).at > 0; })
        || !until([&] { return pages.addressOfView("Web1").endsWith("?31"); })
        || !until([&] { return pages.click("Web1", "a[href^=\"ozlavod://101-\"]"); })
        || !until([&] { return pages.addressOfView("Web5").contains("pp.htm?101-1-1-"); }))
        return e;
    // A short wait once the play page is shown, before the play page is read and the click is
    // tried.
    Pause(1);
    const QString playPage = pages.pageOfView("Web5");
    double clickedAt = 0;
    if (!until([&] {
            // Reset on each try, so clickedAt is the time of the click that succeeded.
            clickedAt = Now();
            return pages.evaluate(playPage, ClickOnceScript("a[href*=\"&&&101&&&1&&&1\"]")).toBool();
        }))
        return e;
    // Waits with a limit of 40, then reads the moment again; callers treat a value not above 0 as
    // missing.
    const auto moment = [&](const QString &what, const QString &media, double since) {
        WaitUntil([&] { return client.moments().find(what, since, media).at > 0; }, 40);
        return client.moments().find(what, since, media).at;
    };
    const double first = moment("playing", "t101e01", clickedAt);
    // The end is searched from the first playing moment on, and is skipped if the first episode
    // never played.
    const double end = first > 0 ? moment("end", "t101e01", first) : 0;
    const QString onDisk = client.home() + "/app/player/downloads/t101e02.mp4";
    // Compares the size of the downloaded copy with the portal's own file, at the moment the first
    // episode has ended.
    e.nextOnDisk = QFileInfo(onDisk).size() == QFileInfo(PortalProcess::mediaFolder() + "/t101e02.mp4").size();
    const double second = end > 0 ? moment("playing", "t101e02", end) : 0;
    e.ok = first > 0 && end > 0 && second > 0;
    if (qEnvironmentVariableIsSet("ZORBIDUD_BENCH_VERBOSE"))
        Note("  the player's moments after the click:\n%s", client.moments().describe(clickedAt));
    // Computed even on failure; MeasureEpisodes uses only runs with ok set.
    e.coldStart = first - clickedAt;
    e.next = second - end;
    if (!e.ok)
        Note("  the episodes did not play: %s\n", QString::fromUtf8(client.lastOutput()));
    return e;
}

void MeasureEpisodes(const QString &portal, const QString &bus, const QString &warmUpClip)
{
    std::vector<double> cold, next;
    // Only successful runs affect whether all runs had the next episode on disk.
    bool allOnDisk = true;
    for (int run = 0; run < Runs(); ++run) {
        const Episodes e = PlayEpisodes(portal, bus, warmUpClip);
        std::printf("  episodes run %d: cold start %.2f s, end -> next playing %.2f s, next on disk at the end: %s\n",
                    run + 1, e.coldStart, e.next, e.nextOnDisk ? "yes" : "no");
        std::fflush(stdout);
        if (!e.ok)
            continue;
        cold.push_back(e.coldStart);
        next.push_back(e.next);
        allOnDisk = allOnDisk && e.nextOnDisk;
    }
    const double c = median(cold), n = median(next);
    Table.push_back({"end of episode 1 -> episode 2 playing (on disk)",
                     Seconds(n) + (allOnDisk ? QString() : QStringLiteral(" (not all on disk)")),
                     "the client's cold start " + Seconds(c), Ratio(c / n) + " faster", ">= 3x faster",
                     Holds(c >= 3 * n)});
    // Printed only when a playback run filled MpvEndToNext earlier.
    if (!MpvEndToNext.empty())
        Table.push_back({"  (the floor: mpv, end of a clip -> the next playing)", "-", "mpv " + Seconds(median(MpvEndToNext)),
                         "-", "-", "-"});
}

// ---- memory over many plays ----

struct Growth {
    bool ok = false;
    double mainMiB = 0;       // the player's own process, over the first plays
    double treeMiB = 0;       // with its helper processes
    double laterMainMiB = 0;  // the same over as many plays again: whether it keeps growing
    double laterTreeMiB = 0;
};

// Plays the clips in turn, twice `Plays` times, and reads the private memory (of the player's
// process, then of its tree) before, between and after.
Growth GrowthOver(const QStringList &clips, const std::function<bool(const QString &)> &play,
                  const std::function<double()> &main, const std::function<double()> &tree)
{
    Growth g;
    const double mainBefore = main(), treeBefore = tree();
    // clips.at(i % 2) alternates between the first two clips, so the list needs at least two.
    for (int i = 0; i < Plays; ++i)
        if (!play(clips.at(i % 2)))
            return g;
    const double mainBetween = main(), treeBetween = tree();
    for (int i = 0; i < Plays; ++i)
        if (!play(clips.at(i % 2)))
            return g;
    g.ok = true;
    g.mainMiB = mainBetween - mainBefore;
    g.treeMiB = treeBetween - treeBefore;
    // The second stretch's growth, measured from the reading between the stretches.
    g.laterMainMiB = main() - mainBetween;
    g.laterTreeMiB = tree() - treeBetween;
    return g;
}

Growth ClientGrowth(const QString &portal, const QString &bus, const QStringList &clips)
{
    // Started with clip 0, then clip 1 is handed over before the first reading, so each clip has
    // played once and first-play costs stay out of the growth.
    ClientUnderTest client(portal, bus, {clips.at(0)});
    if (!WaitUntil([&] { return client.moments().find("playing", 0, clips.at(0)).at > 0; }, 30))
        return Growth();
    const auto play = [&](const QString &clip) {
        const double at = Now();
        // Each play is a later copy handing the clip over, as a user's second start would.
        ProcessFigures::runToEnd({ZORB_CLIENT_PROGRAM, clip}, client.environment(), "/dev/null");
        const bool ok = WaitUntil([&] { return client.moments().find("playing", at, clip).at > 0; }, 30);
        // A short wait after each play, as MpvGrowth's plays have too.
        Pause(0.3);
        return ok;
    };
    if (!play(clips.at(1)))
        return Growth();
    // main reads the client process alone; tree reads it with its helpers, leaving out the
    // terminal.
    return GrowthOver(clips, play, [&] { return ProcessFigures::memory(client.pid()).privateMiB; },
                      [&] { return ProcessFigures::memory(WindowTree(client.pid())).privateMiB; });
}

Growth MpvGrowth(const QStringList &clips)
{
    MpvPeer mpv(VideoWidth, VideoHeight);
    const auto play = [&](const QString &clip) {
        const double at = mpv.send({"loadfile", clip});
        const bool ok = WaitUntil([&] { return mpv.moments().find("playback-restart", at).at > 0; }, 30);
        Pause(0.3);
        return ok;
    };
    // The same warm-up as the client: both clips played once before the first reading.
    if (!mpv.ready() || !play(clips.at(0)) || !play(clips.at(1)))
        return Growth();
    const auto own = [&] { return ProcessFigures::memory(mpv.pid()).privateMiB; };
    // mpv runs as one process, so its own memory is read for both figures.
    return GrowthOver(clips, play, own, own);
}

void MeasureMemory(const QString &portal, const QString &bus, const QStringList &clips)
{
    const Growth client = ClientGrowth(portal, bus, clips);
    const Growth mpv = MpvGrowth(clips);
    if (!client.ok || !mpv.ok)
        std::printf("  memory over %d plays: failed (client %d, mpv %d)\n", Plays, client.ok, mpv.ok);
    // mpv's growth is floored at 0.1 MiB so the divisor is positive; e.g. mpv +5 MiB and client +6
    // MiB give 1.20x, which holds.
    const double peer = qMax(mpv.mainMiB, 0.1);
    Table.push_back({QString::asprintf("private memory growth over %d plays", Plays),
                     QString::asprintf("%+.0f MiB (client process %+.0f MiB)", client.treeMiB, client.mainMiB),
                     QString::asprintf("mpv %+.0f MiB", mpv.mainMiB), Ratio(client.treeMiB / peer), "<= 1.2x",
                     Holds(client.ok && mpv.ok && client.treeMiB <= 1.2 * peer)});
    const double laterPeer = qMax(mpv.laterMainMiB, 0.1);
    Table.push_back({QString::asprintf("  (then over %d plays more)", Plays),
                     QString::asprintf("%+.0f MiB (client process %+.0f MiB)", client.laterTreeMiB, client.laterMainMiB),
                     QString::asprintf("mpv %+.0f MiB", mpv.laterMainMiB),
                     client.laterTreeMiB > 0 ? Ratio(client.laterTreeMiB / laterPeer) : QStringLiteral("no growth"), "<= 1.2x",
                     Holds(client.ok && mpv.ok && client.laterTreeMiB <= 1.2 * laterPeer)});
}

void PrintTable()
{
    // Fixed column widths; a longer value pushes the rest of its line to the right.
    std::printf("\n%-46s | %-44s | %-40s | %-12s | %-26s | %s\n", "figure", "client", "peer", "ratio", "goal", "holds");
    for (const Row &r : Table)
        std::printf("%-46s | %-44s | %-40s | %-12s | %-26s | %s\n", qPrintable(r.figure), qPrintable(r.client),
                    qPrintable(r.peer), qPrintable(r.ratio), qPrintable(r.goal), qPrintable(r.holds));
}

bool EnsurePortalMedia()
{
    // The existence of t101e02.mp4 is taken to mean the portal's clips were made.
    if (QFile::exists(PortalProcess::mediaFolder() + "/t101e02.mp4"))
        return true;
    QProcess make;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZORBIDUD_PORTAL_BIN", ZORB_PORTAL_PROGRAM);
    env.insert("ZORBIDUD_TERMINAL", ZORB_REAL_TERMINAL_PROGRAM);
    make.setProcessEnvironment(env);
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    // The script gets the parent of the media folder; its output is forwarded to this program's
    // own.
    make.start("bash", {ZORB_MAKE_MEDIA, QFileInfo(PortalProcess::mediaFolder()).path()});
    // Waits up to 600000 ms, that is 10 minutes, and needs exit code 0.
    return make.waitForFinished(600000) && make.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Unknown words are ignored, and the order given does not change the order of the
    // measurements.
    QStringList parts = app.arguments().mid(1);
    if (parts.isEmpty())
        parts = QStringList{"startup", "playback", "first", "episodes", "memory"};
    // The portal's clips are made before the portal starts.
    if (!EnsurePortalMedia()) {
        std::fprintf(stderr, "bench_speed: the demo portal's clips could not be made\n");
        return 1;
    }
    // makeClip returns an empty path on failure, which the check below catches.
    const QString clip = ProcessFigures::makeClip(ZORB_BENCH_DATA "/clip-1280x720.mp4", 1280, 720, 30, 2500);
    PortalProcess portal;
    PrivateSessionBus bus;
    if (clip.isEmpty() || !portal.isReady() || bus.address().isEmpty()) {
        std::fprintf(stderr, "bench_speed: no clip, portal or session bus\n");
        return 1;
    }
    // The first short clip is used for the first-media and episode runs; both are used for
    // hand-offs and memory growth.
    const QStringList shortClips{PortalProcess::mediaFolder() + "/t201.mp4", PortalProcess::mediaFolder() + "/tv1.mp4"};
    std::printf("The client beside its peers, %d run(s) each, medians (software OpenGL under this display)\n", Runs());
    std::fflush(stdout);
    // This fixed order runs playback before episodes, so MpvEndToNext is filled before
    // MeasureEpisodes reads it.
    if (parts.contains("startup"))
        MeasureStartUp(portal.baseUrl(), bus.address());
    if (parts.contains("playback"))
        MeasurePlayback(portal.baseUrl(), bus.address(), clip, shortClips);
    if (parts.contains("first"))
        MeasureFirstMedia(portal.baseUrl(), bus.address(), shortClips.first());
    if (parts.contains("episodes"))
        MeasureEpisodes(portal.baseUrl(), bus.address(), shortClips.first());
    if (parts.contains("memory"))
        MeasureMemory(portal.baseUrl(), bus.address(), shortClips);
    PrintTable();
    return 0;
}
