// History lines: one line in, one line out. Whatever a history file holds and whatever
// texts a portal link or a file name brings, an add either leaves the file as it was
// (texts that could break a line are not recorded) or puts exactly one new line with its
// fields on top and keeps only old entry lines, in order; the local path reads back as
// the same file name, byte for byte.
#include "FuzzInput.h"
#include "core/text/FileNameText.h"
#include "core/files/WholeFile.h"
#include "core/history/HistoryLines.h"
#include "history/HistoryStore.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// In memory where there is a memory file system: every add writes three files.
const QTemporaryDir &Folder()
{
    static QTemporaryDir folder(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/zorb-fuzz-XXXXXX") : QString());
    return folder;
}

void checkAdd(const QByteArray &before, const QByteArray &after, const QList<QByteArray> &fields)
{
    if (after == before)
        return;  // refused
    const QList<QByteArray> lines = HistoryLines::split(after);
    FUZZ_CHECK(!lines.isEmpty());
    FUZZ_CHECK(lines.first() == fields.join('|'));
    FUZZ_CHECK(HistoryLines::split(lines.first()).size() == 1);
    FUZZ_CHECK(lines.first().split('|').size() == fields.size());
    // Every other line is an old entry line, in the old order; at most 100 of them.
    const QList<QByteArray> old = HistoryLines::split(before);
    qsizetype next = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty() && i == lines.size() - 1)
            break;  // the empty last line of a file whose only entry is the new one
        while (next < old.size() && old[next] != lines[i])
            ++next;
        FUZZ_CHECK(next < old.size());
        FUZZ_CHECK(HistoryLines::isEntry(lines[i]));
        ++next;
    }
    FUZZ_CHECK(lines.size() <= 101);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    const QString folder = Folder().path();
    HistoryStore store(folder);

    const QByteArray oldText = input.bytes(0);
    WriteWholeFile(folder + "/date_f.dat", oldText);
    const QString name = FileNameFromBytes(input.bytes(1));
    const QString path = FileNameFromBytes(input.bytes(2));
    store.AddLocalEntry(name, path, 0);
    const QByteArray local = ReadWholeFile(folder + "/date_f.dat").value_or(QByteArray());
    checkAdd(oldText, local, {input.bytes(1), input.bytes(2), "0"});
    if (local != oldText)
        FUZZ_CHECK(FileNameFromBytes(HistoryLines::field(HistoryLines::split(local).first(), 1)) == path);

    WriteWholeFile(folder + "/date.dat", oldText);
    const QString title = input.utf8(3), episode = input.utf8(4), address = input.utf8(5);
    store.AddNetworkEntry(7, title, episode, address, 1, 2, 0);
    checkAdd(oldText, ReadWholeFile(folder + "/date.dat").value_or(QByteArray()),
             {"7", title.toUtf8(), episode.toUtf8(), address.toUtf8(), "1", "2", "0"});

    // Split and join give back the lines.
    const QList<QByteArray> lines = HistoryLines::split(oldText);
    FUZZ_CHECK(HistoryLines::split(HistoryLines::joinWithLineEnds(lines)) == lines);
    return 0;
}
