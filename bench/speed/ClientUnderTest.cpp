/*
 * Starts the client program as a child with its own temporary folders, session bus, DevTools port
 * and player log, and turns its printed log into Moments. The constructor records both clocks just
 * before the start. readOutput runs on every chunk of output, splits it into lines and keeps only
 * player log lines. The destructor stops the process, asking first and killing it after 10 s.
 */
#include "ClientUnderTest.h"
#include "DevToolsClient.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QFile>

#include <chrono>

namespace {
const char LogPrefix[] = "zorbidud.player: ";

double EpochMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}
} // namespace

ClientUnderTest::ClientUnderTest(const QString &portalUrl, const QString &busAddress, const QStringList &arguments)
    : m_busAddress(busAddress), m_devToolsPort(FreeLoopbackPort())
{
    // Owner-only access, as the XDG base directory rules require of a runtime folder.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZORBIDUD_HOME", m_home.filePath("app"));
    env.insert("ZORBIDUD_SERVICE_URL", portalUrl);
    env.insert("ZORBIDUD_MPV_AO", "null");
    env.insert("XDG_DATA_HOME", m_home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", m_runtime.path());  // its own single-instance socket
    env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    env.insert("QTWEBENGINE_REMOTE_DEBUGGING", QStringLiteral("127.0.0.1:%1").arg(m_devToolsPort));
    env.insert("QT_LOGGING_RULES", "zorbidud.player.info=true");
    // The boot-time stamp before the category is what readOutput parses as a moment's time.
    env.insert("QT_MESSAGE_PATTERN", "%{time boot} %{category}: %{message}");
    m_process.setProcessEnvironment(env);
    // Log messages go to stderr; merging brings them to the stdout reader.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { readOutput(); });
    m_startedAtEpochMs = EpochMs();
    m_startedAt = Now();
    m_process.start(QStringLiteral(ZORB_CLIENT_PROGRAM), arguments);
    m_process.waitForStarted(10000);
}

ClientUnderTest::~ClientUnderTest()
{
    // Disconnected first so no output is parsed while the object is being torn down.
    m_process.disconnect();
    m_process.terminate();  // it quits in order on SIGTERM
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

void ClientUnderTest::readOutput()
{
    const QByteArray text = m_process.readAllStandardOutput();
    m_output += text;
    // Bytes after the last newline stay here until a later chunk completes their line.
    m_partialLine += text;
    int end;
    while ((end = m_partialLine.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_partialLine.left(end)).trimmed();
        m_partialLine.remove(0, end + 1);
        // "<seconds since boot> zorbidud.player: <what> <media>"
        const int prefix = line.indexOf(QLatin1String(LogPrefix));
        if (prefix < 0)
            continue;
        const QString event = line.mid(prefix + int(qstrlen(LogPrefix)));
        Moment m;
        // E.g. "12.345 zorbidud.player: playing clip one.mp4" gives at 12.345, what "playing" and
        // media "clip one.mp4", since the media is everything after the first space.
        m.at = line.left(prefix).trimmed().toDouble();
        m.what = event.section(u' ', 0, 0);
        m.media = event.section(u' ', 1);
        m_moments.add(m);
    }
}

bool ClientUnderTest::pauseFromDesktop()
{
    // A named connection, which Qt reuses on later calls with the same name.
    QDBusConnection bus = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("bench-speed"));
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.mpris.MediaPlayer2.zorbidud"),
                                                       QStringLiteral("/org/mpris/MediaPlayer2"),
                                                       QStringLiteral("org.mpris.MediaPlayer2.Player"),
                                                       QStringLiteral("Pause"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    // An error reply, or a call timing out after 5 s, gives false.
    return reply.type() == QDBusMessage::ReplyMessage;
}
