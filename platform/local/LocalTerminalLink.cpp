#include "platform/local/LocalTerminalLink.h"

#include "terminal/protocol/TerminalProtocol.h"
#include "terminal/protocol/TerminalRequest.h"

#include <QJsonArray>

#include <signal.h>

namespace {

constexpr int ConnectWaitMs = 200;
constexpr int AnswerWaitMs = 1500;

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

} // namespace

QString LocalTerminalLink::defaultSocketPath()
{
    const QString path = qEnvironmentVariable("ZORBIDUD_TERMINAL_SOCKET");
    return path.isEmpty() ? TerminalProtocol::defaultSocketPath() : path;
}

LocalTerminalLink::LocalTerminalLink(const QString &socketPath) : m_socketPath(socketPath)
{
}

QJsonObject LocalTerminalLink::request(const QJsonObject &message)
{
    return TerminalProtocol::ask(m_socketPath, message, ConnectWaitMs, AnswerWaitMs);
}

bool LocalTerminalLink::succeeded(const QJsonObject &answer)
{
    return answer.value(QStringLiteral("ok")).toBool();
}

bool LocalTerminalLink::isRunning()
{
    return succeeded(request({{"cmd", "ping"}}));
}

TerminalStream LocalTerminalLink::add(const QString &address, bool preload)
{
    const QJsonObject answer =
        request({{"cmd", "add"}, {"address", address}, {"mode", preload ? "preload" : "play"}});
    TerminalStream stream;
    stream.answered = !answer.isEmpty();
    if (!succeeded(answer)) {
        stream.error = answer.value(QStringLiteral("error")).toString();
        return stream;
    }
    stream.stream = answer.value(QStringLiteral("stream")).toString();
    stream.path = answer.value(QStringLiteral("path")).toString();
    return stream;
}

TerminalStatus LocalTerminalLink::status(const QString &address)
{
    const QJsonObject answer = request({{"cmd", "status"}, {"address", address}});
    TerminalStatus status;
    status.answered = succeeded(answer);
    status.state = stateNamed(answer.value(QStringLiteral("state")).toString());
    status.rateKBps = answer.value(QStringLiteral("rate")).toInt();
    status.progress = qBound(0, answer.value(QStringLiteral("progress")).toInt(), 1000);
    status.peers = answer.value(QStringLiteral("peers")).toInt();
    status.waiting = answer.value(QStringLiteral("waiting")).toBool();
    status.problem = answer.value(QStringLiteral("problem")).toString();
    return status;
}

bool LocalTerminalLink::remove(const QString &address, bool deleteFile)
{
    return succeeded(request({{"cmd", "remove"}, {"address", address}, {"deleteFile", deleteFile}}));
}

QList<TerminalFile> LocalTerminalLink::files(bool *answered)
{
    const QJsonObject answer = request({{"cmd", "files"}});
    if (answered)
        *answered = succeeded(answer);
    QList<TerminalFile> files;
    for (const QJsonValue &value : answer.value(QStringLiteral("files")).toArray()) {
        const QJsonObject file = value.toObject();
        files << TerminalFile{file.value(QStringLiteral("address")).toString(), file.value(QStringLiteral("path")).toString(),
                              file.value(QStringLiteral("progress")).toInt()};
    }
    return files;
}

bool LocalTerminalLink::quit()
{
    const qint64 pid = request({{"cmd", "ping"}}).value(QStringLiteral("pid")).toInteger();
    if (pid <= 0)
        return false;
    if (succeeded(request({{"cmd", "quit"}})))
        return true;
    ::kill(pid_t(pid), SIGTERM);
    return false;
}
