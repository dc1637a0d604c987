// Writes the client's files over and over the way the client does, until it is killed:
// config.ini through the settings writer, date_f.dat and f.htm through the history store.
// Iteration i writes S_q/n = i % 2 and puts "a.mp4" (even i) or "b.mp4" (odd i) on top of
// the local history, so every file only ever moves between two versions. Prints "writing"
// once the first iteration is done. Argument: the application folder.
#include "core/settings/Settings.h"
#include "history/HistoryStore.h"

#include <cstdio>

// One iteration, also used by the test to make the versions a file may hold.
void WriteIteration(const QString &folder, int i)
{
    WriteSetting("S_q", "n", QString::number(i % 2), folder + "/config.ini");
    HistoryStore store(folder);
    store.AddLocalEntry(i % 2 ? "b.mp4" : "a.mp4", "/v/x.mp4", 0);
}

#ifndef FILE_WRITER_NO_MAIN
int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 0;; ++i) {
        WriteIteration(folder, i);
        if (i == 0) {
            std::puts("writing");
            std::fflush(stdout);
        }
    }
}
#endif
