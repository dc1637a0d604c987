/*
 * Serves the terminal's control socket: acceptConnections gives each connection its own frame
 * reader and idle timer, and every complete frame read is answered in order through answer().
 * answer() dispatches on "cmd": ping and quit answer at once, files pages through the engine's
 * media, configure changes the live settings, and add, status and remove work on one media named
 * by a parsed address. A "quit" request is answered and flushed before quitRequested is emitted.
 * The engine holds the media list; this class keeps no state per media.
 */
#include "terminal/ControlServer.h"

#include "terminal/StreamServer.h"
#include "terminal/TorrentEngine.h"
#include "core/localsocket/KeepListening.h"
#include "core/terminal/TerminalProtocol.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QTimer>
#include <cmath>
#include <memory>

namespace {
// Every refused request has the same shape: "ok" false and the reason in "error".
QJsonObject refusal(const QString &reason)
{
    return {{"ok", false}, {"error", reason}};
}
}

ControlServer::ControlServer(TorrentEngine *engine, StreamServer *streams, int maxMedia, QObject *parent)
    : QObject(parent), m_engine(engine), m_streams(streams), m_maxMedia(maxMedia)
{
    // Restricts the socket to the user the terminal runs as.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &ControlServer::acceptConnections);
}

ControlServer::~ControlServer() = default;

bool ControlServer::listen(const QString &path, QString *error)
{
    // KeepListening holds the listening at `path`; on failure its error text is taken from the
    // server and the helper dropped. `error` is written only on failure and must then point to a
    // string.
    m_listening = std::make_unique<KeepListening>(m_server, path);
    if (m_listening->listen())
        return true;
    *error = m_server.errorString();
    m_listening.reset();
    return false;
}

void ControlServer::acceptConnections()
{
    // Takes every waiting connection, not just one per signal.
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        // One reader per connection, shared with its read handler, so a frame split across reads
        // is kept until the rest arrives.
        auto reader = std::make_shared<TerminalProtocol::FrameReader>();
        // The timer belongs to the socket and goes with it; each read restarts it, so
        // IdleTimeoutMs without data aborts the connection.
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, &QLocalSocket::abort);
        idle->start(IdleTimeoutMs);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, reader, idle] {
            idle->start(IdleTimeoutMs);
            reader->feed(socket->readAll());
            QJsonObject request;
            // Several frames in one read each get their own reply, in the order they came.
            while (reader->take(request)) {
                const QJsonObject reply = answer(request);
                socket->write(TerminalProtocol::encodeFrame(reply));
                // The reply to quit is flushed first, so the client has its answer before the
                // terminal begins to end.
                if (request.value("cmd").toString() == QLatin1String("quit")) {
                    socket->flush();
                    emit quitRequested();
                }
            }
            // A malformed stream ends the connection, after any good frames before it have been
            // answered.
            if (reader->isBad())
                socket->abort();
        });
    }
}

QJsonObject ControlServer::answer(const QJsonObject &request)
{
    const QString command = request.value("cmd").toString();
    if (command == QLatin1String("ping"))
        return {{"ok", true}, {"pid", int(QCoreApplication::applicationPid())}, {"version", QStringLiteral("3.1")}};
    if (command == QLatin1String("quit"))
        return {{"ok", true}};
    if (command == QLatin1String("files"))
        return filesFrom(request.value("from").toInt());
    if (command == QLatin1String("configure"))
        return configure(request);
    // A status without an address is the terminal's own status; with one, it is the status of that
    // media.
    if (command == QLatin1String("status") && !request.contains("address"))
        return terminalStatus();
    // Any other command is refused before an address is parsed.
    if (command != QLatin1String("add") && command != QLatin1String("status") && command != QLatin1String("remove"))
        return refusal(QStringLiteral("unknown command"));

    const QvodAddress address = QvodAddress::parse(request.value("address").toString());
    if (!address.valid)
        return refusal(address.error);
    if (command == QLatin1String("add")) {
        if (!m_streams)
            return refusal(QStringLiteral("a seeding terminal takes no media"));
        // A missing mode means play; "preload" adds the media with the play flag false.
        const QString mode = request.value("mode").toString(QStringLiteral("play"));
        if (mode != QLatin1String("play") && mode != QLatin1String("preload"))
            return refusal(QStringLiteral("mode must be play or preload"));
        // Only new media count against the limit: at 1000 held with maxMedia 1000, adding one
        // already held is still answered.
        if (!m_engine->find(address.infoHash) && m_engine->entries().size() >= m_maxMedia)
            return refusal(QStringLiteral("the terminal holds %1 media already: remove some first").arg(m_maxMedia));
        const MediaEntry *entry = m_engine->add(address, mode == QLatin1String("play"));
        return {{"ok", true}, {"stream", m_streams->urlFor(address.infoHash)}, {"path", entry->path}};
    }
    if (command == QLatin1String("remove")) {
        // The reply is ok whatever the engine's remove finds for the hash.
        m_engine->remove(address.infoHash, request.value("deleteFile").toBool());
        return {{"ok", true}};
    }
    MediaEntry *entry = m_engine->find(address.infoHash);
    if (!entry)
        return refusal(QStringLiteral("not added"));
    // The player may say how many seconds it holds ahead of its play position (negative: it
    // cannot tell); the portal's seeders send first to the viewers that hold least.
    const QJsonValue held = request.value("held");
    // An absent "held" is allowed; any value that is not a number is refused, and a number,
    // negative included, is passed on.
    if (!held.isUndefined() && !held.isDouble())
        return refusal(QStringLiteral("held must be the seconds the player holds"));
    if (held.isDouble())
        entry->held->report(held.toDouble());
    const MediaFacts facts = m_engine->facts(entry);
    return {{"ok", true},
            {"state", facts.state},
            {"rate", facts.rateKB},
            {"progress", facts.progress},
            {"peers", facts.peers},
            {"waiting", facts.waiting},
            {"downloaded", double(facts.downloaded)},
            {"uploaded", double(facts.uploaded)},
            {"fromSeeders", double(facts.fromSeeders)},
            {"hashFailures", facts.hashFailures},
            {"diskFull", facts.diskFull},
            {"problem", facts.error}};
}

QJsonObject ControlServer::configure(const QJsonObject &request)
{
    // Every value is checked before any is applied: a request is taken whole or not at all.
    const auto limit = [&request](const char *key, int current, bool *ok) {
        const QJsonValue value = request.value(QLatin1String(key));
        if (value.isUndefined())
            return current;
        const double kb = value.toDouble(-1);
        *ok = *ok && value.isDouble() && kb >= 0 && kb <= TerminalProtocol::MaxRateKB && kb == std::floor(kb);
        return int(kb);
    };
    const EngineSettings now = m_engine->liveSettings();
    bool ok = true;
    const int downloadKB = limit("maxDownload", now.maxDownloadKB, &ok);
    const int uploadKB = limit("maxUpload", now.maxUploadKB, &ok);
    // Refused before anything is changed.
    if (!ok)
        return refusal(QStringLiteral("maxDownload and maxUpload are whole KB/s from 0 (no limit) to %1").arg(TerminalProtocol::MaxRateKB));
    const QJsonValue seed = request.value("seed");
    if (!seed.isUndefined() && !seed.isBool())
        return refusal(QStringLiteral("seed must be true or false"));
    const QJsonValue folder = request.value("downloadDir");
    // The folder is checked and set in one call, so it comes after every other check: a refused
    // folder leaves the limits and seeding as they were.
    if (!folder.isUndefined()) {
        QString error;
        if (!folder.isString() || !m_engine->setDownloadFolder(folder.toString(), &error))
            return refusal(error.isEmpty() ? QStringLiteral("downloadDir must be a folder's absolute path") : error);
    }
    // Only values that differ from the live ones are applied and logged; a request repeating them
    // changes nothing.
    if (downloadKB != now.maxDownloadKB || uploadKB != now.maxUploadKB) {
        m_engine->setRateLimits(downloadKB, uploadKB);
        qInfo("limits now: download %d KB/s, upload %d KB/s (0: none)", downloadKB, uploadKB);
    }
    if (seed.isBool() && seed.toBool() != now.seed) {
        m_engine->setSeeding(seed.toBool());
        qInfo("seeding complete media: %s", seed.toBool() ? "on" : "off");
    }
    // The answer shows the settings as they stand after the change.
    return terminalStatus();
}

QJsonObject ControlServer::terminalStatus() const
{
    const EngineSettings live = m_engine->liveSettings();
    return {{"ok", true},
            {"maxDownload", live.maxDownloadKB},
            {"maxUpload", live.maxUploadKB},
            {"seed", live.seed},
            {"downloadDir", live.downloadDir},
            {"media", int(m_engine->entries().size())}};
}

QJsonObject ControlServer::filesFrom(int from)
{
    // As many as fit in one frame, from `from` on; "next" says where the following page starts.
    const QList<MediaEntry *> entries = m_engine->entries();
    // 256 bytes of the frame are kept for "ok", "next" and the array's own brackets.
    constexpr qsizetype Room = TerminalProtocol::MaxFrameBytes - 256;   // the reply's own fields
    QJsonArray files;
    qsizetype used = 0;
    // A negative `from` starts at the first media.
    int next = qMax(0, from);
    for (; next < entries.size(); ++next) {
        MediaEntry *entry = entries.at(next);
        const MediaFacts facts = m_engine->facts(entry);
        const QJsonObject file{{"address", entry->address.text}, {"path", entry->path},
                               {"progress", facts.progress}, {"state", facts.state}, {"peers", facts.peers},
                               {"rate", facts.rateKB}, {"uploadRate", facts.uploadRateKB}};
        // One byte more per file for the comma between array elements.
        const qsizetype size = QJsonDocument(file).toJson(QJsonDocument::Compact).size() + 1;
        // The page ends at the first file that no longer fits; `next` then points at it, so the
        // following page starts there.
        if (used + size > Room) {
            if (files.isEmpty())
                continue;   // one that fits no frame at all is left out, not repeated forever
            break;
        }
        used += size;
        files.append(file);
    }
    QJsonObject reply{{"ok", true}, {"files", files}};
    // "next" is left out on the last page; its absence tells the client the list is complete.
    if (next < entries.size())
        reply.insert("next", next);
    return reply;
}
