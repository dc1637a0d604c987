/*
 * Talks to a separate terminal process over a local socket with JSON messages framed by
 * TerminalProtocol. Direct calls block inside TerminalProtocol::ask with short connect and answer
 * waits. Each Later call creates a PendingQuestion owned by the receiver, which connects, writes
 * the frame, reads one answer and calls back once. Helpers in the anonymous namespace turn answers
 * into TerminalStatus, TerminalStream or file lists, and the file list is fetched page by page.
 * quit falls back to signalling the process named in the terminal's lock file.
 */
#include "platform/local/LocalTerminalLink.h"

#include "core/terminal/TerminalProtocol.h"
#include "core/localsocket/TerminalRequest.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QLockFile>
#include <QSysInfo>
#include <QLocalSocket>
#include <QTimer>

#include <signal.h>

namespace {

// A PendingQuestion gets the sum of these two waits, 1700 ms, as a single deadline covering both
// connect and answer.
constexpr int ConnectWaitMs = 200;
constexpr int AnswerWaitMs = 1500;

// Any name not listed here, including an empty or missing state, maps to Metadata.
TerminalStatus::State stateNamed(const QString &name)
{
    using State = TerminalStatus::State;
    if (name == QStringLiteral("connecting"))
        return State::Connecting;
    if (name == QStringLiteral("downloading"))
        return State::Downloading;
    if (name == QStringLiteral("complete"))
        return State::Complete;
    if (name == QStringLiteral("lost"))
        return State::Lost;
    if (name == QStringLiteral("failed"))
        return State::Failed;
    return State::Metadata;
}

// One question asked without waiting: connects, sends and reads the answer as the socket
// reports; gone with its receiver.
class PendingQuestion : public QObject
{
public:
    using Done = std::function<void(const QJsonObject &, TerminalReach)>;

    // The question is parented to the receiver, so deleting the receiver deletes it along with its
    // socket and timer, and the callback never runs.
    PendingQuestion(const QString &socketPath, const QJsonObject &message, QObject *receiver, Done done)
        : QObject(receiver), m_frame(TerminalProtocol::encodeFrame(message)), m_done(std::move(done))
    {
        // The frame is written only once the connection is up.
        connect(&m_socket, &QLocalSocket::connected, this, [this] { m_socket.write(m_frame); });
        connect(&m_socket, &QLocalSocket::readyRead, this, &PendingQuestion::read);
        connect(&m_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError error) {
            read();   // an answer may have come just before the terminal hung up
            if (m_finished)
                return;
            // Nobody listens, or the terminal hung up without an answer: no terminal to wait for.
            const bool absent = error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
                                || error == QLocalSocket::PeerClosedError;
            // Any other socket error counts as Silent: something may be there, but it gave no
            // answer.
            finish({}, absent ? TerminalReach::Absent : TerminalReach::Silent);
        });
        m_deadline.setSingleShot(true);
        // If the timer fires before an answer or error, the result is Silent.
        connect(&m_deadline, &QTimer::timeout, this, [this] { finish({}, TerminalReach::Silent); });
        // An empty frame means encodeFrame gave nothing for this message. The Absent result is
        // still delivered from the event loop, so done never runs before the caller's call
        // returns.
        if (m_frame.isEmpty()) {
            QMetaObject::invokeMethod(this, [this] { finish({}, TerminalReach::Absent); }, Qt::QueuedConnection);
            return;
        }
        m_deadline.start(ConnectWaitMs + AnswerWaitMs);
        m_socket.connectToServer(socketPath);
    }

private:
    void read()
    {
        // Bytes are fed as they arrive, and take succeeds only once a whole frame is in, so a
        // partial answer waits for later reads.
        m_reader.feed(m_socket.readAll());
        QJsonObject answer;
        if (m_reader.take(answer))
            finish(answer, TerminalReach::Answered);
        else if (m_reader.isBad())
            finish({}, TerminalReach::Absent);
    }

    void finish(const QJsonObject &answer, TerminalReach reach)
    {
        // finish can be reached from the timer, a socket error or a read. The flag lets only the
        // first of these through, so done runs exactly once.
        if (m_finished)
            return;
        m_finished = true;
        m_deadline.stop();
        // Disconnecting before abort stops abort's own error signal from re-entering read and
        // finish.
        m_socket.disconnect(this);
        m_socket.abort();
        m_done(answer, reach);
        // Deleted later rather than at once, because finish runs inside a signal of its own socket
        // or timer.
        deleteLater();
    }

    QLocalSocket m_socket;
    QTimer m_deadline;
    TerminalProtocol::FrameReader m_reader;
    QByteArray m_frame;
    Done m_done;
    bool m_finished = false;
};

TerminalStatus statusFrom(const QJsonObject &answer)
{
    TerminalStatus status;
    // answered mirrors the terminal's ok flag, so an empty answer from a failed request reads as
    // not answered, with state Metadata.
    status.answered = answer.value(QStringLiteral("ok")).toBool();
    status.state = stateNamed(answer.value(QStringLiteral("state")).toString());
    status.rateKBps = answer.value(QStringLiteral("rate")).toInt();
    // Progress is clamped to 0..1000: a reported 1200 becomes 1000 and -5 becomes 0.
    status.progress = qBound(0, answer.value(QStringLiteral("progress")).toInt(), 1000);
    status.peers = answer.value(QStringLiteral("peers")).toInt();
    status.waiting = answer.value(QStringLiteral("waiting")).toBool();
    status.problem = answer.value(QStringLiteral("problem")).toString();
    status.diskFull = answer.value(QStringLiteral("diskFull")).toBool();
    return status;
}

TerminalStream streamFrom(const QJsonObject &answer)
{
    TerminalStream stream;
    // answered is true for any non-empty reply, even a refusal. An empty reply gives answered
    // false and an empty error.
    stream.answered = !answer.isEmpty();
    if (!answer.value(QStringLiteral("ok")).toBool()) {
        stream.error = answer.value(QStringLiteral("error")).toString();
        return stream;
    }
    stream.stream = answer.value(QStringLiteral("stream")).toString();
    stream.path = answer.value(QStringLiteral("path")).toString();
    return stream;
}

// The media of one "files" page.
QList<TerminalFile> filesOfPage(const QJsonObject &answer)
{
    QList<TerminalFile> files;
    // A missing or non-array files value yields an empty page. Fields missing from an entry read
    // as empty strings and zeros.
    for (const QJsonValue &value : answer.value(QStringLiteral("files")).toArray()) {
        const QJsonObject file = value.toObject();
        files << TerminalFile{file.value(QStringLiteral("address")).toString(), file.value(QStringLiteral("path")).toString(),
                              qBound(0, file.value(QStringLiteral("progress")).toInt(), 1000),
                              stateNamed(file.value(QStringLiteral("state")).toString()),
                              file.value(QStringLiteral("peers")).toInt(), file.value(QStringLiteral("rate")).toInt(),
                              file.value(QStringLiteral("uploadRate")).toInt()};
    }
    return files;
}

QJsonObject addRequest(const QString &address, bool preload)
{
    return {{"cmd", "add"}, {"address", address}, {"mode", preload ? "preload" : "play"}};
}

} // namespace

QString LocalTerminalLink::defaultSocketPath()
{
    // A non-empty environment variable overrides the protocol's default path.
    const QString path = qEnvironmentVariable("ZORBIDUD_TERMINAL_SOCKET");
    return path.isEmpty() ? TerminalProtocol::defaultSocketPath() : path;
}

LocalTerminalLink::LocalTerminalLink(const QString &socketPath) : m_socketPath(socketPath)
{
}

QJsonObject LocalTerminalLink::request(const QJsonObject &message)
{
    // Blocks the caller until an answer arrives or the waits run out.
    return TerminalProtocol::ask(m_socketPath, message, ConnectWaitMs, AnswerWaitMs);
}

bool LocalTerminalLink::succeeded(const QJsonObject &answer)
{
    // A missing ok field, as in an empty answer, counts as failure.
    return answer.value(QStringLiteral("ok")).toBool();
}

void LocalTerminalLink::requestLater(const QJsonObject &message, QObject *receiver,
                                     std::function<void(const QJsonObject &, TerminalReach)> done) const
{
    // The question belongs to the receiver and deletes itself once finished, so it is not held
    // here.
    new PendingQuestion(m_socketPath, message, receiver, std::move(done));
}

void LocalTerminalLink::pingLater(QObject *receiver, std::function<void(TerminalReach)> done)
{
    requestLater({{"cmd", "ping"}}, receiver, [done = std::move(done)](const QJsonObject &answer, TerminalReach reach) {
        // A reply without ok is treated as no terminal at all, so Answered reaches the caller only
        // from a working terminal.
        done(reach == TerminalReach::Answered && !succeeded(answer) ? TerminalReach::Absent : reach);
    });
}

void LocalTerminalLink::addLater(const QString &address, bool preload, QObject *receiver,
                                 std::function<void(const TerminalStream &)> done)
{
    requestLater(addRequest(address, preload), receiver,
                 [done = std::move(done)](const QJsonObject &answer, TerminalReach) { done(streamFrom(answer)); });
}

TerminalStatus LocalTerminalLink::status(const QString &address)
{
    return statusFrom(request({{"cmd", "status"}, {"address", address}}));
}

void LocalTerminalLink::statusLater(const QString &address, double heldSeconds, QObject *receiver,
                                    std::function<void(const TerminalStatus &)> done)
{
    // Unlike the blocking status(), this request also carries the time the player reports holding.
    requestLater({{"cmd", "status"}, {"address", address}, {"held", heldSeconds}}, receiver,
                 [done = std::move(done)](const QJsonObject &answer, TerminalReach) { done(statusFrom(answer)); });
}

bool LocalTerminalLink::remove(const QString &address, bool deleteFile)
{
    return succeeded(request({{"cmd", "remove"}, {"address", address}, {"deleteFile", deleteFile}}));
}

QList<TerminalFile> LocalTerminalLink::files(bool *answered)
{
    // The terminal answers a page at a time; each names where the next one starts.
    QList<TerminalFile> files;
    int from = 0;
    for (;;) {
        // Each page request starts at from. The loop ends when next is missing (read as -1) or
        // does not move forward, which also stops a terminal that keeps repeating a page. For
        // example, answers naming next 50 and then next 50 again stop after the second page.
        const QJsonObject answer = request({{"cmd", "files"}, {"from", from}});
        if (answered)
            *answered = succeeded(answer);
        // A failure on any page discards the pages already gathered and returns an empty list,
        // with answered false.
        if (!succeeded(answer))
            return {};
        files += filesOfPage(answer);
        const int next = answer.value(QStringLiteral("next")).toInt(-1);
        if (next <= from)
            return files;
        from = next;
    }
}

void LocalTerminalLink::filesLater(QObject *receiver, std::function<void(const QList<TerminalFile> &, bool answered)> done)
{
    filesPageLater(0, {}, receiver, std::move(done));
}

// got is carried by value from page to page. Each answered page schedules the next question under
// the same receiver, so deleting the receiver stops the chain.
void LocalTerminalLink::filesPageLater(int from, QList<TerminalFile> got, QObject *receiver,
                                       std::function<void(const QList<TerminalFile> &, bool answered)> done) const
{
    requestLater({{"cmd", "files"}, {"from", from}}, receiver,
                 [this, from, got, receiver, done = std::move(done)](const QJsonObject &answer, TerminalReach) mutable {
                     if (!succeeded(answer))
                         return done({}, false);
                     got += filesOfPage(answer);
                     const int next = answer.value(QStringLiteral("next")).toInt(-1);
                     if (next <= from)
                         return done(got, true);
                     filesPageLater(next, std::move(got), receiver, std::move(done));
                 });
}

void LocalTerminalLink::configureLater(const TerminalControls &controls, QObject *receiver,
                                       std::function<void(const QString &error)> done)
{
    // Negative limits are sent as 0.
    const QJsonObject message{{"cmd", "configure"},
                              {"maxDownload", qMax(0, controls.maxDownloadKBps)},
                              {"maxUpload", qMax(0, controls.maxUploadKBps)},
                              {"seed", controls.seed},
                              {"downloadDir", controls.downloadFolder}};
    requestLater(message, receiver, [done = std::move(done)](const QJsonObject &answer, TerminalReach reach) {
        // With no answer, the caller gets a fixed translated message. With an answer, an empty
        // string means success; otherwise it gets the terminal's error text.
        if (reach != TerminalReach::Answered)
            return done(QCoreApplication::translate("LocalTerminalLink", "P2P终端没有响应"));
        done(succeeded(answer) ? QString() : answer.value(QStringLiteral("error")).toString());
    });
}

bool LocalTerminalLink::quit()
{
    if (succeeded(request({{"cmd", "quit"}})))
        return true;
    // A terminal that cannot take the request (stopped or hung) is ended by the process its
    // lock names; a stopped one is woken to take the signal.
    const qint64 pid = lockHolder();
    // Without a valid lock holder, nothing is signalled.
    if (pid <= 0)
        return false;
    ::kill(pid_t(pid), SIGTERM);
    ::kill(pid_t(pid), SIGCONT);
    // Returns false even after signalling, because the terminal never confirmed the quit.
    return false;
}

qint64 LocalTerminalLink::lockHolder() const
{
    qint64 pid = 0;
    QString host, program;
    // The lock must name a positive pid on this host, written by the terminal program; in any
    // other case this returns 0.
    if (!QLockFile(m_socketPath + QStringLiteral(".lock")).getLockInfo(&pid, &host, &program) || pid <= 0
        || host != QSysInfo::machineHostName() || program != TerminalProtocol::ProgramName)
        return 0;
    // A lock left by a terminal that died names a process number that may serve another program now.
    QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
    // The kernel's comm name can be truncated, so the check is only that ProgramName begins with
    // it. An unreadable /proc entry, as for a process that is gone, returns 0.
    if (!name.open(QIODevice::ReadOnly) || !TerminalProtocol::ProgramName.startsWith(QString::fromUtf8(name.readAll().trimmed())))
        return 0;
    return pid;
}
