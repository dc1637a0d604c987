/*
 * A terminal double driven by hand: add, status, remove and files answer from public fields, and
 * every Later variant calls its callback before returning, ignoring the receiver. Setting running
 * to false makes it read as absent. Setting silent makes the Later calls report no answer, while
 * the direct calls still work. Requests are logged as they arrive, even when the answer is a
 * refusal or nothing.
 */
#include "platform/doubles/FakeTerminalLink.h"

TerminalStream FakeTerminalLink::add(const QString &address, bool preload)
{
    // Logged before the running check, so an add sent to a stopped terminal still shows in
    // requests.
    requests << QStringLiteral("add:") + address + (preload ? QStringLiteral(":preload") : QStringLiteral(":play"));
    if (!running)
        return {};
    // A refusal answers with an error and no stream, and does not advance streamsGiven.
    if (refusals.contains(address))
        return TerminalStream{true, QString(), QString(), refusals.value(address)};
    ++streamsGiven;
    // Without a fixed stream, the third successful add gets the address ending in token3/hash.
    return TerminalStream{true, stream.isEmpty() ? QStringLiteral("http://127.0.0.1:1/token%1/hash").arg(streamsGiven) : stream,
                          filePath, QString()};
}

TerminalStatus FakeTerminalLink::status(const QString &address)
{
    if (!running)
        return {};
    TerminalStatus status = statuses.value(address);
    // An address missing from statuses gives a default-constructed status that is still marked
    // answered.
    status.answered = true;
    return status;
}

bool FakeTerminalLink::remove(const QString &address, bool deleteFile)
{
    requests << QStringLiteral("remove:") + address + (deleteFile ? QStringLiteral(":delete") : QStringLiteral(":keep"));
    if (!running)
        return false;
    // The hook runs before the held files are dropped, so it still sees the removed file in held.
    if (removing)
        removing(address);
    held.removeIf([&address](const TerminalFile &file) { return file.address == address; });
    return true;
}

QList<TerminalFile> FakeTerminalLink::files(bool *answered)
{
    if (answered)
        *answered = running;
    return running ? held : QList<TerminalFile>();
}

void FakeTerminalLink::filesLater(QObject *, std::function<void(const QList<TerminalFile> &, bool answered)> done)
{
    bool answered = false;
    const QList<TerminalFile> got = silent ? QList<TerminalFile>() : files(&answered);
    // When silent, answered stays false, so the callback gets an empty list and false.
    done(got, answered && !silent);
}

void FakeTerminalLink::configureLater(const TerminalControls &wanted, QObject *, std::function<void(const QString &error)> done)
{
    requests << QStringLiteral("configure:%1:%2:%3:%4")
                    .arg(wanted.maxDownloadKBps)
                    .arg(wanted.maxUploadKBps)
                    .arg(wanted.seed ? QStringLiteral("seed") : QStringLiteral("no-seed"), wanted.downloadFolder);
    // The request is logged before the refusal, and controls keep their earlier value when
    // refused.
    if (!running || silent)
        return done(QStringLiteral("no terminal"));
    controls = wanted;
    done(QString());
}

bool FakeTerminalLink::quit()
{
    requests << QStringLiteral("quit");
    // Returns whether it was running, so a second quit returns false.
    const bool was = running;
    running = false;
    return was;
}

void FakeTerminalLink::pingLater(QObject *, std::function<void(TerminalReach)> done)
{
    ++pings;
    // Silent takes precedence over running when reach is reported.
    done(silent ? TerminalReach::Silent : running ? TerminalReach::Answered : TerminalReach::Absent);
}

void FakeTerminalLink::addLater(const QString &address, bool preload, QObject *,
                                std::function<void(const TerminalStream &)> done)
{
    done(silent ? TerminalStream() : add(address, preload));
}

void FakeTerminalLink::statusLater(const QString &address, double heldSeconds, QObject *,
                                   std::function<void(const TerminalStatus &)> done)
{
    // The held time is recorded even when silent.
    heldReports << heldSeconds;
    done(silent ? TerminalStatus() : status(address));
}
