#pragma once
#include <QList>
#include <QString>
#include <functional>

class QObject;

// What the terminal says about one "qvod://" media.
struct TerminalStatus {
    enum class State { Metadata, Connecting, Downloading, Complete, Lost, Failed };

    bool answered = false;   // false: no answer (not running), or the terminal does not hold the address
    State state = State::Metadata;
    int rateKBps = 0;
    int progress = 0;        // thousandths
    int peers = 0;
    bool waiting = false;    // a stream read waits for the piece under the play position
    QString problem;         // why the media failed (Failed), or the tracker's last complaint; "" when none
    bool diskFull = false;   // it failed because the download folder's disk is full
};

// The terminal's answer to an added media: where libmpv reads it, and the file it fills.
struct TerminalStream {
    bool answered = false;   // the terminal answered; it refused when `stream` is empty
    QString stream;          // "http://127.0.0.1:<port>/<token>/<info-hash>"
    QString path;            // absolute path of the file in the download folder
    QString error;           // the terminal's reason when it refused
};

// One media the terminal holds.
struct TerminalFile {
    QString address;
    QString path;
    int progress = 0;        // thousandths
    TerminalStatus::State state = TerminalStatus::State::Metadata;
    int peers = 0;
    int rateKBps = 0;        // what it receives
    int uploadRateKBps = 0;  // what it sends to other viewers
};

// What the user sets for the terminal while it runs.
struct TerminalControls {
    int maxDownloadKBps = 0;     // 0: no limit
    int maxUploadKBps = 0;       // 0: no limit
    bool seed = true;            // complete media are offered to other viewers
    QString downloadFolder;      // where media added from now on are saved
};

// How the terminal met a question asked without waiting.
enum class TerminalReach {
    Answered,
    Absent,   // nothing listens on its socket (no terminal runs), or it hung up unanswered
    Silent,   // it took the question and gave no answer in time (stopped or hung)
};

// The peer-to-peer terminal of this user (zorbidud-terminal), reached over its user-only
// control socket. Every call waits a short, bounded time; a terminal that is not running
// answers nothing. The "Later" questions do not wait: their answer comes to `done` on the
// asking thread, once, unless `receiver` is gone by then.
class TerminalLink
{
public:
    virtual ~TerminalLink() = default;

    // The control socket's path, which a started terminal is told to listen on.
    virtual QString socketPath() const = 0;
    // Whether the terminal answers on its control socket.
    virtual void pingLater(QObject *receiver, std::function<void(TerminalReach)> done) = 0;
    // Adds a "qvod://" address; `preload` fetches from its start, otherwise the play position comes first.
    virtual void addLater(const QString &address, bool preload, QObject *receiver,
                          std::function<void(const TerminalStream &)> done) = 0;
    // How the download of an added address is going; tells the terminal how many seconds of it
    // the player holds ahead of its play position (`heldSeconds`, negative: it cannot tell),
    // which the terminal passes on to the portal's seeders.
    virtual void statusLater(const QString &address, double heldSeconds, QObject *receiver,
                             std::function<void(const TerminalStatus &)> done) = 0;
    // The same, waiting for the answer.
    virtual TerminalStatus status(const QString &address) = 0;
    // Drops an address (the torrent first, then its file when `deleteFile`); false when not answered.
    virtual bool remove(const QString &address, bool deleteFile) = 0;
    // Every media the terminal holds; `answered` false when it did not answer.
    virtual QList<TerminalFile> files(bool *answered = nullptr) = 0;
    // The same without waiting; `answered` false when it did not answer.
    virtual void filesLater(QObject *receiver, std::function<void(const QList<TerminalFile> &, bool answered)> done) = 0;
    // Applies new limits, seeding rule and download folder to the running terminal; `done`
    // gets "" once they apply, else the reason (the terminal's own, or that none answered).
    virtual void configureLater(const TerminalControls &controls, QObject *receiver,
                                std::function<void(const QString &error)> done) = 0;
    // Asks the terminal to end in order; false when it did not answer.
    virtual bool quit() = 0;
};
