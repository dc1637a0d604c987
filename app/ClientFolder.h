#pragma once
#include <QString>

#include <functional>

class HistoryStore;
class ProtocolRegistrar;

// The application folder as every copy finds it at start: config.ini, the history files,
// their pages and the page assets made or repaired, and "zorb://" registered once.
class ClientFolder
{
public:
    ClientFolder(const QString &folder, HistoryStore &history);

    // Creates or repairs config.ini, the history files and the page assets; returns S_q/ni_x.
    // With clearCutWrites it first clears what writes cut short by a crash left behind.
    QString prepare(bool clearCutWrites);
    // Writes the history pages that are missing; `beforePage` runs before each one is written.
    void buildMissingPages(const std::function<void()> &beforePage = {});
    // Registers "zorb://" when `protocolRegistered` (S_q/ni_x) says it is not registered yet.
    void registerProtocolOnce(const QString &protocolRegistered, ProtocolRegistrar &registrar);

private:
    void installPageAssets();

    QString m_folder;
    HistoryStore &m_history;
};
