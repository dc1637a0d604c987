/*
 * Test helpers that run the real terminal and portal programs as child processes. TerminalProcess
 * starts the terminal with fixed loopback-only arguments, waits for its ready line, then sends
 * JSON commands over its local socket. SeededPortal fills a temporary data folder with random
 * clips, has the terminal program write a ".qvod" address file for each clip, then starts the
 * portal on a free port. It reads the portal's base URL and admin token from the portal's output.
 * RawGet performs one hand-written HTTP GET and splits the reply into head, body and status.
 */
#include "TerminalKit.h"

#include "ChildProcess.h"

#include "core/terminal/TerminalProtocol.h"
#include "core/localsocket/TerminalRequest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

TerminalProcess::TerminalProcess(const QString &tracker, const QStringList &extra)
{
    // The directories and socket come from the class's own path helpers. DHT, local discovery and
    // peer exchange are switched off, so peers are found only through a tracker.
    m_arguments = QStringList{"--download-dir", downloadDir(), "--state-dir", stateDir(), "--socket", socketPath(),
                              "--loopback-only", "--no-dht", "--no-lsd", "--no-pex"};
    // A tracker is added only when one is given; the extra arguments go last.
    if (!tracker.isEmpty())
        m_arguments << "--tracker" << tracker;
    m_arguments += extra;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    start();
}

// Reuses the stored arguments, so it can start the terminal again after it has ended. It waits up
// to 10 s for the ready text, and m_ready records whether that text arrived.
bool TerminalProcess::start()
{
    m_process.start(QStringLiteral(TERMINAL_PROGRAM), m_arguments);
    static const QRegularExpression ready(QStringLiteral("zorbidud-terminal ready"));
    m_ready = WaitForOutput(m_process, ready, 10000).hasMatch();
    return m_ready;
}

TerminalProcess::~TerminalProcess()
{
    EndChild(m_process);
}

QJsonObject TerminalProcess::call(const QJsonObject &request) const
{
    return TerminalProtocol::ask(socketPath(), request, 2000, 10000);
}

QJsonObject TerminalProcess::add(const QString &address, const QString &mode) const
{
    return call({{"cmd", "add"}, {"address", address}, {"mode", mode}});
}

QJsonObject TerminalProcess::status(const QString &address) const
{
    return call({{"cmd", "status"}, {"address", address}});
}

// Polls the status about every 50 ms until the "state" field equals state. The deadline is checked
// only between polls, so a slow status call can run past timeoutMs.
bool TerminalProcess::waitForState(const QString &address, const QString &state, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (status(address).value("state").toString() == state)
            return true;
        QThread::msleep(50);
    }
    return false;
}

QStringList TerminalProcess::folderFiles() const
{
    // Lists only files, hidden and system ones included, sorted by name.
    return QDir(downloadDir()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

SeededPortal::SeededPortal(const QList<QPair<QString, int>> &clips, const QStringList &options)
{
    const QDir media(m_data.filePath(QStringLiteral("media")));
    QDir().mkpath(media.path());
    for (const auto &clip : clips) {
        // Only whole 32-bit words are filled with random data. A 10-byte clip gets 8 random bytes,
        // and its last 2 bytes stay zero.
        QByteArray bytes(clip.second, '\0');
        QRandomGenerator::global()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                             reinterpret_cast<quint32 *>(bytes.data() + bytes.size() / 4 * 4));
        QFile file(media.filePath(clip.first));
        // Any failure returns at once. The portal is then never started, and m_clips holds only
        // the clips finished so far.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return;
        file.close();
        QProcess maker;
        maker.start(QStringLiteral(TERMINAL_PROGRAM), {"--make-torrent", file.fileName()});
        if (!maker.waitForFinished(20000) || maker.exitCode() != 0)
            return;
        QFile address(file.fileName() + QStringLiteral(".qvod"));
        if (!address.open(QIODevice::WriteOnly))
            return;
        // The clip's address file holds exactly what the make-torrent run printed.
        address.write(maker.readAllStandardOutput());
        m_clips << clip.first;
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 lets the portal choose its own port. The base URL is the first capture of the
    // listening line.
    m_process.start(QStringLiteral(PORTAL_PROGRAM), QStringList{"--port", "0", "--data", m_data.path(), "--quiet",
                                                                "--terminal", QStringLiteral(TERMINAL_PROGRAM), "--test-control"}
                                                        + options);
    QByteArray output;
    m_baseUrl = WaitForOutput(m_process, PortalListening(), 10000, &output).captured(1);
    m_adminToken = PortalAdminToken(output);
}

SeededPortal::~SeededPortal()
{
    EndChild(m_process);
}

QString SeededPortal::mediaPath(const QString &clip) const
{
    return m_data.filePath(QStringLiteral("media/") + clip);
}

QByteArray SeededPortal::bytes(const QString &clip) const
{
    QFile file(mediaPath(clip));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString SeededPortal::address(const QString &clip) const
{
    QFile file(mediaPath(clip) + QStringLiteral(".qvod"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// Each clip's hash is the second "|" field of its address, and it must appear in the peer list
// with a count of 1. With no clips, this never succeeds and returns false once the deadline
// passes.
bool SeededPortal::waitForSeeder(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QByteArray peers = get(QStringLiteral("admin/peers"));
        bool all = !m_clips.isEmpty();
        for (const QString &clip : m_clips)
            all = all && peers.contains('"' + address(clip).section(u'|', 1, 1).toLatin1() + "\":1");
        if (all)
            return true;
        QThread::msleep(50);
    }
    return false;
}

QByteArray SeededPortal::get(const QString &path) const
{
    // Only "admin/" paths carry the admin token header.
    const QByteArray token = path.startsWith(QStringLiteral("admin/"))
        ? QByteArray(PortalAdminHeader) + ": " + m_adminToken + "\r\n" : QByteArray();
    return RawGet(m_baseUrl + path, token).body;
}

RawReply RawGet(const QString &url, const QByteArray &extraHeaders, const QByteArray &host)
{
    const QUrl target(url);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(target.port()));
    RawReply reply;
    if (!socket.waitForConnected(2000))
        return reply;
    const QByteArray hostHeader = host.isEmpty() ? "127.0.0.1:" + QByteArray::number(target.port()) : host;
    socket.write("GET " + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\nHost: "
                 + hostHeader + "\r\n" + extraHeaders + "\r\n");
    QByteArray received;
    // Reads until the server closes the connection, or until no data arrives for 20 s.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(20000))
        received += socket.readAll();
    received += socket.readAll();
    const int headEnd = received.indexOf("\r\n\r\n");
    // With no blank line ending the head, the reply is returned with nothing filled in.
    if (headEnd < 0)
        return reply;
    reply.head = received.left(headEnd);
    reply.body = received.mid(headEnd + 4);
    // Characters 9..11 of a status line such as "HTTP/1.1 200 OK" give 200.
    reply.status = reply.head.mid(9, 3).toInt();
    return reply;
}
