// Prints how long the client's own file work takes: preparing an existing application
// folder at start-up, and recording an episode in a full history with its page rebuilt.
#include "app/Startup.h"
#include "history/HistoryStore.h"
#include "platform/doubles/FakePlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

void report(const char *name, int runs, const std::function<void(int)> &work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        work(i);
    const double micros = double(timer.nsecsElapsed()) / 1000.0 / runs;
    std::printf("%-48s %10.1f us per run (%d runs)\n", name, micros, runs);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    FakePlatform fake;
    Startup startup(fake.platform(), dir.path());
    startup.run();

    report("start-up preparation of an existing folder", 500, [&](int) { startup.prepareFolder(); });

    HistoryStore &history = startup.history();
    for (int id = 1; id <= 101; ++id)
        history.AddNetworkEntry(id, "%u5927%u8BDD%u897F%u6E38", "%u7B2C1%u96C6", "http%3A//127.0.0.1%3A8431/media/a.mp4", 1, 1, 0);
    report("AddNetworkEntry + page rebuild, 101-line history", 500, [&](int i) {
        history.AddNetworkEntry(1000 + i, "%u5927%u8BDD%u897F%u6E38", "%u7B2C1%u96C6",
                                "http%3A//127.0.0.1%3A8431/media/a.mp4", 1, 1, 0);
    });
    return 0;
}
