// The real player engine (libmpv) under a display, playing clips made by ffmpeg from
// a local file and over HTTP from a loopback server.
#include "MediaServer.h"
#include "ProcessFigures.h"
#include "TestMedia.h"

#include "core/text/FileNameText.h"
#include "platform/mpv/MpvCore.h"
#include "platform/mpv/MpvPlayer.h"
#include "platform/doubles/FakeTerminalLink.h"
#include "platform/mpv/MpvPlayerEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

#include <cstdio>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Notes every state the player reports, polled as often as the status strip would
// do it and more, so that short phases are seen.
class StateLog : public QObject
{
public:
    explicit StateLog(PlayerControl *player) : m_player(player)
    {
        connect(&m_timer, &QTimer::timeout, this, &StateLog::sample);
        m_timer.start(20);
    }
    // Records the state now; called right after a start, whose first state may last less than a poll.
    void sample()
    {
        const int s = m_player->playState();
        if (states.isEmpty() || states.last() != s)
            states << s;
    }
    // The states seen so far, the present one included.
    QList<int> seen()
    {
        sample();
        return states;
    }
    bool saw(int state) { return seen().contains(state); }

private:
    QList<int> states;
    PlayerControl *m_player;
    QTimer m_timer;
};

// Every message of one kind (warnings unless told) the code under test writes while it lives,
// still passed on to the test's log.
class WarningLog
{
public:
    explicit WarningLog(QtMsgType kind = QtWarningMsg)
    {
        s_texts.clear();
        s_kind = kind;
        s_previous = qInstallMessageHandler(&WarningLog::note);
    }
    ~WarningLog() { qInstallMessageHandler(s_previous); }
    bool saw(const QString &part) const
    {
        return std::any_of(s_texts.begin(), s_texts.end(), [&](const QString &t) { return t.contains(part); });
    }

private:
    static void note(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == s_kind)
            s_texts << text;
        s_previous(type, context, text);
    }
    static inline QStringList s_texts;
    static inline QtMessageHandler s_previous = nullptr;
    static inline QtMsgType s_kind = QtWarningMsg;
};

} // namespace

class TestMpvPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void engineWritesItsSettingsFile();
    void configuredDownloadFolderIsUsed();
    void hardwareDecodingFollowsTheSetting();
    void networkMediaPlaysToTheEnd_data();
    void networkMediaPlaysToTheEnd();
    void localFileControls();
    void fileNameThatIsNotUtf8Plays();
    void volumeIsClamped_data();
    void volumeIsClamped();
    void soundSetBeforeAnythingPlaysIsKept();
    void playerWhoseCoreCannotBeMadeSaysSo();
    void coreMadeAheadServesTheFirstMedia();
    void brokenTransferIsResumed();
    void preloadedMediaPlaysFromTheCache();
    void sameFileNameFromTwoAddressesPlaysEachOwnMedia();
    void refusedAddressNeverReachesLibmpv_data();
    void refusedAddressNeverReachesLibmpv();
    void deadAddressEndsNotPlaying();
    void transferThatNeverComesBackStops();
    void peerStreamCutByTheTerminalsDeathGoesOnWhereItBroke();
    void peerStreamPlayerTellsTheTerminalWhatItHolds();
    void quickStartsAndStopsEndAsAsked();
    void localFilePointingElsewhereDoesNotPlay_data();
    void localFilePointingElsewhereDoesNotPlay();
    void videoAdjustPanelChangesTheVideo();
    void fullScreenReturnsOnEsc();
    void videoShowsOnTheDisplayUnlessCovered();
    void tracksAreListedChosenAndKeptForTheFile();
    void localFileIsNotReadAheadIntoMemory();

private:
    // A player in place of the test's own, made after the engine was given `terminal`.
    MpvPlayer *playerOfTerminal(TerminalLink &terminal);

    QTemporaryDir m_dir;
    QString m_h264;
    QString m_vp9;
    std::unique_ptr<MediaServer> m_server;
    std::unique_ptr<QWidget> m_window;
    MpvPlayerEngine *m_engine = nullptr;
    MpvPlayer *m_player = nullptr;
    int m_round = 0;
};

void TestMpvPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("ZORBIDUD_HOME", m_dir.filePath("home").toUtf8());
    qputenv("HOME", m_dir.filePath("home").toUtf8());
    for (const char *xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(xdg, m_dir.filePath(QString("home/") + xdg).toUtf8());
    m_h264 = TestMedia::makeH264(m_dir.path());
    m_vp9 = TestMedia::makeVp9(m_dir.path());
    QVERIFY2(!m_h264.isEmpty() && !m_vp9.isEmpty(), "ffmpeg could not make the test clips");
}

void TestMpvPlayer::init()
{
    // Every test gets its own engine folder, so that no cache is shared between tests.
    ++m_round;
    m_engine = new MpvPlayerEngine;
    m_engine->setEngineFolder(m_dir.filePath(QStringLiteral("player%1").arg(m_round)));
    QVERIFY(m_engine->isAvailable());
    m_window = std::make_unique<QWidget>();
    m_window->resize(320, 240);
    m_player = qobject_cast<MpvPlayer *>(m_engine->createPlayer(m_window.get()));
    QVERIFY(m_player);
    m_player->widget()->setGeometry(0, 0, 320, 240);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    m_server = std::make_unique<MediaServer>();
    QVERIFY(m_server->isListening());
    m_server->addMedia("/ep1.mp4", readAll(m_h264));
    m_server->addMedia("/ep2.webm", readAll(m_vp9));
}

void TestMpvPlayer::cleanup()
{
    m_window.reset();  // deletes the player with its window
    m_player = nullptr;
    delete m_engine;
    m_engine = nullptr;
    m_server.reset();
}

MpvPlayer *TestMpvPlayer::playerOfTerminal(TerminalLink &terminal)
{
    m_engine->setTerminalLink(&terminal);
    m_player->widget()->hide();
    auto *player = qobject_cast<MpvPlayer *>(m_engine->createPlayer(m_window.get()));
    if (player) {
        player->widget()->setGeometry(0, 0, 320, 240);
        player->widget()->show();
    }
    return player;
}

void TestMpvPlayer::engineWritesItsSettingsFile()
{
    const QString xml = QString::fromUtf8(readAll(m_engine->engineFolder() + "/QvodPlayer.xml"));
    QVERIFY2(xml.contains("Defaultsavepath=\"" + m_engine->downloadFolder() + "/\""), qPrintable(xml));
    QCOMPARE(m_engine->downloadFolder(), m_engine->engineFolder() + "/downloads");
}

void TestMpvPlayer::configuredDownloadFolderIsUsed()
{
    MpvPlayerEngine engine;
    const QString downloads = m_dir.filePath("elsewhere/my downloads");
    engine.setEngineFolder(m_dir.filePath("configured"));
    engine.setDownloadFolder(downloads);
    QWidget window;
    PlayerControl *player = engine.createPlayer(&window);
    QVERIFY(player);
    const QString xml = QString::fromUtf8(readAll(m_dir.filePath("configured/QvodPlayer.xml")));
    QVERIFY2(xml.contains("Defaultsavepath=\"" + downloads + "/\""), qPrintable(xml));

    player->preloadUrl(m_server->url("/ep2.webm"));
    QTRY_COMPARE_WITH_TIMEOUT(readAll(downloads + "/ep2.webm"), readAll(m_vp9), 20000);

    // Another folder chosen while the player runs: named by the settings file at once, new
    // downloads go there, what was downloaded stays.
    const QString later = m_dir.filePath("later downloads");
    engine.setDownloadFolder(later);
    const QString rewritten = QString::fromUtf8(readAll(m_dir.filePath("configured/QvodPlayer.xml")));
    QVERIFY2(rewritten.contains("Defaultsavepath=\"" + later + "/\""), qPrintable(rewritten));
    player->preloadUrl(m_server->url("/ep1.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(readAll(later + "/ep1.mp4"), readAll(m_h264), 20000);
    QVERIFY(!QFileInfo::exists(downloads + "/ep1.mp4"));
    QCOMPARE(readAll(downloads + "/ep2.webm"), readAll(m_vp9));
}

void TestMpvPlayer::hardwareDecodingFollowsTheSetting()
{
    // What the core takes is read back from libmpv and logged; the media plays on either way.
    QLoggingCategory::setFilterRules(QStringLiteral("zorbidud.player.info=true"));
    auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    WarningLog log(QtInfoMsg);
    m_engine->setHardwareDecoding(true);
    m_player->setMediaUrl(m_h264);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QVERIFY(log.saw("hardware decoding: auto-safe"));
    QVERIFY(!log.saw("hardware decoding: no"));
    m_engine->setHardwareDecoding(false);
    QTRY_VERIFY_WITH_TIMEOUT(log.saw("hardware decoding: no"), 5000);
    const int position = m_player->position();
    QTRY_VERIFY_WITH_TIMEOUT(m_player->position() > position || m_player->playState() == PlayerControl::Ended, 10000);
}

void TestMpvPlayer::networkMediaPlaysToTheEnd_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("length");
    QTest::newRow("H.264/AAC in MP4") << "/ep1.mp4" << 4;
    QTest::newRow("VP9/Opus in WebM") << "/ep2.webm" << 3;
}

void TestMpvPlayer::networkMediaPlaysToTheEnd()
{
    QFETCH(QString, path);
    QFETCH(int, length);
    m_server->setThrottle(40000);
    StateLog log(m_player);
    m_player->setMediaUrl(m_server->url(path));
    log.sample();
    QCOMPARE(m_player->mediaUrl(), m_server->url(path));

    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QVERIFY2(log.seen().indexOf(PlayerControl::Connecting) == 0, qPrintable(QTest::toString(log.seen())));
    QTRY_COMPARE_WITH_TIMEOUT(m_player->duration(), length, 20000);
    QVERIFY(m_player->mediaRate() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_player->downloadRate() > 0 || m_player->downloadProgress() == 1000, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_player->position() >= 1, 20000);

    QTRY_COMPARE_WITH_TIMEOUT(m_player->downloadProgress(), 1000, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Ended), 20000);
    QVERIFY(m_player->position() > m_player->duration() - 2);
    QCOMPARE(m_player->duration(), length);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->downloadRate(), 0, 20000);

    // The media stays in the download folder under its file name, complete.
    const QString cached = m_engine->downloadFolder() + path;
    QCOMPARE(readAll(cached), readAll(path.endsWith(".mp4") ? m_h264 : m_vp9));
    QVERIFY(!QFile::exists(cached + ".part"));
    QCOMPARE(m_server->requests(path), 1);
}

void TestMpvPlayer::localFileControls()
{
    // The end is told once, as it comes, with the position already at the end.
    QStringList ends;
    connect(m_player, &PlayerControl::mediaEnded, this, [&] {
        const bool atTheEnd = m_player->position() > m_player->duration() - 2 && m_player->duration() == 4
                              && m_player->playState() == PlayerControl::Ended;
        ends << (atTheEnd ? QStringLiteral("at the end")
                          : QStringLiteral("%1 of %2, state %3").arg(m_player->position()).arg(m_player->duration()).arg(m_player->playState()));
    });
    m_player->setMediaUrl(m_h264);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QCOMPARE(m_player->downloadProgress(), 1000);
    QCOMPARE(m_player->downloadRate(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->duration(), 4, 20000);

    // A pause or a play is reported as soon as it is asked: the window's status tick may come
    // before libmpv confirms it.
    m_player->pause();
    QCOMPARE(m_player->playState(), int(PlayerControl::Paused));
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Paused), 20000);
    const int heldAt = m_player->position();
    QTest::qWait(1200);
    QCOMPARE(m_player->position(), heldAt);

    m_player->setPosition(3);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->position(), 3, 20000);
    m_player->play();
    QVERIFY(m_player->playState() != PlayerControl::Paused);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);

    // The core runs no script of its own (libmpv gives each a thread).
    const QString threads = ProcessFigures::threadNames(QCoreApplication::applicationPid()).join('|');
    QVERIFY2(!threads.contains("lua"), qPrintable(threads));

    m_player->setMute(true);
    QVERIFY(m_player->muted());
    m_player->setMute(false);
    QVERIFY(!m_player->muted());

    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Ended), 20000);
    QCOMPARE(ends, QStringList{"at the end"});
    // Play after the end starts again from the beginning.
    m_player->play();
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QVERIFY(m_player->position() < 3);
    QCOMPARE(ends.size(), 1);

    m_player->stop();
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Stopped), 20000);
    QCOMPARE(m_player->mediaUrl(), m_h264);
    QCOMPARE(m_player->position(), 0);
    m_player->play();
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);

    m_player->setMediaUrl(QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Ready), 20000);
    QCOMPARE(m_player->downloadProgress(), 0);
    QCOMPARE(ends.size(), 1);
}

void TestMpvPlayer::fileNameThatIsNotUtf8Plays()
{
    // A name in an old 8-bit code page: its bytes are not UTF-8.
    const QByteArray bytes = QFile::encodeName(m_dir.path()) + "/caf\xE9 \xFF.mp4";
    QVERIFY(QFile::copy(m_h264, m_dir.filePath("plain-copy.mp4")));
    QCOMPARE(::rename(QFile::encodeName(m_dir.filePath("plain-copy.mp4")).constData(), bytes.constData()), 0);
    const QString name = FileNameFromBytes(bytes);
    m_player->setMediaUrl(name);
    QVERIFY(m_player->play());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->duration(), 4, 20000);
    m_player->setMediaUrl(QString());
    ::unlink(bytes.constData());
}

void TestMpvPlayer::volumeIsClamped_data()
{
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("readBack");
    QTest::newRow("inside") << 37 << 37;
    QTest::newRow("top") << 100 << 100;
    QTest::newRow("above by 10") << 110 << 100;
    QTest::newRow("far above") << 100000 << 100;
    QTest::newRow("below by 10") << -10 << 0;
}

void TestMpvPlayer::volumeIsClamped()
{
    QFETCH(int, written);
    QFETCH(int, readBack);
    m_player->setVolume(written);
    QCOMPARE(m_player->volume(), readBack);
}

void TestMpvPlayer::soundSetBeforeAnythingPlaysIsKept()
{
    // The window restores the volume and the mute at its start, long before the player makes
    // its libmpv core for the first media; libmpv then reports its own values back.
    m_player->setVolume(30);
    m_player->setMute(true);
    m_player->setMediaUrl(m_h264);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QTest::qWait(300);
    QCOMPARE(m_player->volume(), 30);
    QVERIFY(m_player->muted());
    m_player->setMute(false);
    QTRY_VERIFY_WITH_TIMEOUT(!m_player->muted(), 5000);
    QCOMPARE(m_player->volume(), 30);
}

void TestMpvPlayer::playerWhoseCoreCannotBeMadeSaysSo()
{
    // libmpv gone between the start's check and the first media: the player says why it does
    // not play, and everything asked of it before and after stays harmless.
    QWidget window;
    window.resize(320, 240);
    int attempts = 0;
    MpvPlayer player([&attempts]() -> mpv_handle * { ++attempts; return nullptr; }, m_dir.filePath("no-core"),
                     nullptr, &window);
    player.widget()->setGeometry(0, 0, 320, 240);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    player.setVolume(40);
    player.setMute(true);
    player.pause();
    player.stop();
    player.setPosition(2);
    player.setMediaUrl(QStringLiteral("av://lavfi:testsrc"));                    // refused: nothing to open
    player.setMediaUrl("qvod://12|" + QString(40, 'a') + "|clip.mp4|");          // no terminal
    QCOMPARE(player.playState(), int(PlayerControl::Stopped));
    player.showVideoAdjust(0);                                                  // nothing to adjust yet
    QVERIFY(!window.findChild<QWidget *>("videoAdjust"));
    QCOMPARE(attempts, 0);
    player.setMediaUrl(m_h264);
    QCOMPARE(attempts, 1);
    QCOMPARE(player.failure(), QStringLiteral("播放器无法启动"));
    QCOMPARE(player.playState(), int(PlayerControl::Stopped));
    QVERIFY(player.tracks().isEmpty());
    QVERIFY(!player.addSubtitleFile(m_h264));
    QVERIFY(!player.play());
    QCOMPARE(attempts, 2);
    QCOMPARE(player.volume(), 40);
    QVERIFY(player.muted());
}

void TestMpvPlayer::coreMadeAheadServesTheFirstMedia()
{
    // The window asks the player to get ready once it is idle after its start: the core is
    // made once, away from the window's thread, and the first media opens on it. A player
    // closed while its core is still in the making ends that core with it.
    for (const bool closedWhileMaking : {false, true}) {
        QWidget window;
        window.resize(320, 240);
        std::atomic<int> made{0};
        std::atomic<bool> offTheWindowThread{false};
        const QThread *windowThread = QThread::currentThread();
        auto *player = new MpvPlayer(
            [&]() -> mpv_handle * {
                ++made;
                offTheWindowThread = QThread::currentThread() != windowThread;
                if (closedWhileMaking)
                    QThread::msleep(300);
                return CreateMpvCore("null");
            },
            m_dir.filePath("ahead"), nullptr, &window);
        player->widget()->setGeometry(0, 0, 320, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        player->prepare();
        player->prepare();  // asked again: still one core
        QTRY_COMPARE_WITH_TIMEOUT(made.load(), 1, 10000);
        QVERIFY(offTheWindowThread);
        if (closedWhileMaking) {
            const int threadsBefore = ProcessFigures::threadNames(QCoreApplication::applicationPid()).size();
            delete player;
            // libmpv's own threads went with the core.
            QTRY_VERIFY_WITH_TIMEOUT(
                ProcessFigures::threadNames(QCoreApplication::applicationPid()).size() < threadsBefore, 5000);
            continue;
        }
        player->setMediaUrl(m_h264);
        QTRY_COMPARE_WITH_TIMEOUT(player->playState(), int(PlayerControl::Playing), 20000);
        QCOMPARE(made.load(), 1);
        delete player;
    }
}

void TestMpvPlayer::brokenTransferIsResumed()
{
    const QByteArray original = readAll(m_h264);
    m_server->setThrottle(60000);
    m_server->cutFirstTransfer("/ep1.mp4", original.size() / 3);
    StateLog log(m_player);
    m_player->setMediaUrl(m_server->url("/ep1.mp4"));

    QTRY_COMPARE_WITH_TIMEOUT(m_player->downloadProgress(), 1000, 20000);
    QCOMPARE(m_server->requests("/ep1.mp4"), 2);
    QCOMPARE(m_server->lastRange("/ep1.mp4"), "bytes=" + QByteArray::number(original.size() / 3) + "-");
    QCOMPARE(readAll(m_engine->downloadFolder() + "/ep1.mp4"), original);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Ended), 20000);
    QVERIFY2(log.saw(PlayerControl::Reconnecting), qPrintable(QTest::toString(log.seen())));
    QVERIFY(log.saw(PlayerControl::Playing));
}

void TestMpvPlayer::preloadedMediaPlaysFromTheCache()
{
    const QString url = m_server->url("/ep2.webm");
    const QString cached = m_engine->downloadFolder() + "/ep2.webm";
    m_player->setMediaUrl(m_h264);
    m_player->preloadUrl(url);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(cached), 20000);
    QCOMPARE(readAll(cached), readAll(m_vp9));
    QCOMPARE(m_server->requests("/ep2.webm"), 1);

    m_player->setMediaUrl(url);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QCOMPARE(m_player->loadedAddress(), cached);
    QCOMPARE(m_player->downloadProgress(), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->duration(), 3, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Ended), 20000);
    QCOMPARE(m_server->requests("/ep2.webm"), 1);

    // Once the user has deleted the downloaded file, the media is fetched again.
    m_player->stop();
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Stopped), 20000);
    QVERIFY(QFile::remove(cached));
    m_player->setMediaUrl(url);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QCOMPARE(m_server->requests("/ep2.webm"), 2);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->downloadProgress(), 1000, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(cached), 20000);
}

void TestMpvPlayer::sameFileNameFromTwoAddressesPlaysEachOwnMedia()
{
    // Two series that both call an episode "01.mp4": each address keeps its own file.
    m_server->addMedia("/one/01.mp4", readAll(m_h264));
    m_server->addMedia("/two/01.mp4", readAll(m_vp9));
    const QString downloads = m_engine->downloadFolder();
    m_player->setMediaUrl(m_server->url("/one/01.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(m_player->downloadProgress(), 1000, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->duration(), 4, 20000);

    m_player->setMediaUrl(m_server->url("/two/01.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->duration(), 3, 20000);
    QCOMPARE(m_server->requests("/two/01.mp4"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->downloadProgress(), 1000, 20000);
    QCOMPARE(readAll(downloads + "/01.mp4"), readAll(m_h264));
    QCOMPARE(readAll(downloads + "/01 (2).mp4"), readAll(m_vp9));

    // Both are played again from their own copies.
    m_player->setMediaUrl(m_server->url("/one/01.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QCOMPARE(m_player->loadedAddress(), downloads + "/01.mp4");
    QTRY_COMPARE_WITH_TIMEOUT(m_player->duration(), 4, 20000);
    QCOMPARE(m_server->requests("/one/01.mp4"), 1);
}

void TestMpvPlayer::refusedAddressNeverReachesLibmpv_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("av protocol") << "av://lavfi:testsrc";
    QTest::newRow("lavfi") << "lavfi://testsrc";
    QTest::newRow("edl") << "edl://" + m_h264 + ",0,1";
    QTest::newRow("memory") << "memory://hello";
    QTest::newRow("file URL with options") << "file://" + m_h264 + "?opt=1";
    QTest::newRow("file URL") << "file://" + m_h264;
    QTest::newRow("option text") << "--vo=null";
    QTest::newRow("dash") << "-";
    QTest::newRow("relative path") << "clip.mp4";
    QTest::newRow("missing file") << m_dir.filePath("none.mp4");
    QTest::newRow("folder") << m_dir.path();
    QTest::newRow("ftp") << "ftp://127.0.0.1/clip.mp4";
    QTest::newRow("own cache stream") << "zorbcache://1";
    QTest::newRow("http without host") << "http:///clip.mp4";
    QTest::newRow("http with space") << "http://127.0.0.1/a b.mp4";
    QTest::newRow("http with line break") << "http://127.0.0.1/a.mp4\nav://lavfi:testsrc";
    QTest::newRow("javascript") << "javascript:alert(1)";
    QTest::newRow("file URL of a system file") << "file:///etc/passwd";
    QTest::newRow("data") << "data:video/mp4;base64,AAAA";
    QTest::newRow("user and password") << "http://user:pw@127.0.0.1/clip.mp4";
    QTest::newRow("qvod, short hash") << "qvod://12|abc|clip.mp4|";
    QTest::newRow("qvod, name with a path") << "qvod://12|" + QString(40, 'a') + "|../clip.mp4|";
    QTest::newRow("qvod, no terminal to play it") << "qvod://12|" + QString(40, 'a') + "|clip.mp4|";
}

void TestMpvPlayer::refusedAddressNeverReachesLibmpv()
{
    QFETCH(QString, address);
    m_player->setMediaUrl(m_h264);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);

    StateLog log(m_player);
    m_player->setMediaUrl(address);
    QCOMPARE(m_player->mediaUrl(), address);
    QCOMPARE(m_player->loadedAddress(), QString());
    QCOMPARE(m_player->playState(), int(PlayerControl::Stopped));
    QVERIFY(!m_player->play());
    QTest::qWait(700);
    QCOMPARE(log.seen(), QList<int>{PlayerControl::Stopped});
    QCOMPARE(m_player->loadedAddress(), QString());
    QCOMPARE(m_player->duration(), 0);
    QCOMPARE(m_player->downloadProgress(), 0);
    // The player says why: a "qvod://" address is never tried as anything else, and any
    // other address is one it does not play.
    QVERIFY(!m_player->failure().isEmpty());
    if (!address.startsWith("qvod://"))
        QVERIFY2(m_player->failure().startsWith(QString::fromUtf8("无法播放：")), qPrintable(m_player->failure()));
}

void TestMpvPlayer::deadAddressEndsNotPlaying()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();

    StateLog log(m_player);
    m_player->setMediaUrl(QStringLiteral("http://127.0.0.1:%1/gone.mp4").arg(port));
    log.sample();
    QCOMPARE(m_player->playState(), int(PlayerControl::Connecting));
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Stopped), 20000);
    QCOMPARE(log.seen(), (QList<int>{PlayerControl::Connecting, PlayerControl::Stopped}));
    QCOMPARE(m_player->downloadRate(), 0);

    // A missing media on a live server stops at once, without retries.
    m_player->setMediaUrl(m_server->url("/missing.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Stopped), 20000);
    QCOMPARE(m_server->requests("/missing.mp4"), 1);
}

void TestMpvPlayer::quickStartsAndStopsEndAsAsked()
{
    QFile broken(m_dir.filePath("broken.mp4"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));  // a local file no demuxer reads
    broken.close();
    m_player->setMediaUrl(broken.fileName());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Stopped), 20000);

    // The end of a start that failed may come after the next start was asked for; it
    // belongs to the old media and must not stop the new one.
    for (int round = 0; round < 8; ++round) {
        m_player->setMediaUrl(broken.fileName());
        if (round % 2)
            QTest::qWait(round * 10);
        m_player->setMediaUrl(round % 3 ? m_h264 : m_server->url("/ep1.mp4"));
        QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_player->duration() > 0, 20000);
    }

    // A stop right after a start ends in "stopped" too, whether or not the start was answered.
    for (int round = 0; round < 6; ++round) {
        m_player->setMediaUrl(round % 2 ? m_h264 : m_server->url("/ep1.mp4"));
        if (round >= 2)
            QTest::qWait(round * 15);
        m_player->stop();
        QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Stopped), 20000);
        m_player->play();
        QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    }
}

void TestMpvPlayer::transferThatNeverComesBackStops()
{
    const QByteArray original = readAll(m_h264);
    m_server->setThrottle(60000);
    m_server->cutFirstTransfer("/ep1.mp4", original.size() / 2);
    StateLog log(m_player);
    m_player->setMediaUrl(m_server->url("/ep1.mp4"));
    log.sample();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests("/ep1.mp4"), 1, 20000);
    m_server->close();  // from now on every connection is refused

    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Stopped), 20000);
    QVERIFY2(log.saw(PlayerControl::Reconnecting), qPrintable(QTest::toString(log.seen())));
    QCOMPARE(log.seen().first(), int(PlayerControl::Connecting));
    QCOMPARE(log.seen().last(), int(PlayerControl::Stopped));
    QVERIFY(m_player->downloadProgress() < 1000);
    // What arrived stays for a later resume, and is not taken for a complete copy.
    QVERIFY(QFile::exists(m_engine->downloadFolder() + "/ep1.mp4.part"));
    QVERIFY(!QFile::exists(m_engine->downloadFolder() + "/ep1.mp4"));
}

void TestMpvPlayer::peerStreamCutByTheTerminalsDeathGoesOnWhereItBroke()
{
    // The terminal streams from this server; it dies, port and all, the moment its stream breaks off.
    FakeTerminalLink terminal;
    terminal.stream = m_server->url("/ep1.mp4");
    const QString address = "qvod://" + QString::number(readAll(m_h264).size()) + '|' + QString(40, 'a') + "|ep1.mp4|";
    terminal.statuses[address].state = TerminalStatus::State::Downloading;
    m_server->setThrottle(40000);
    m_server->cutFirstTransfer("/ep1.mp4", readAll(m_h264).size() / 2);
    connect(m_server.get(), &MediaServer::transferCut, this, [this, &terminal] {
        terminal.running = false;
        m_server->close();
    });
    MpvPlayer *player = playerOfTerminal(terminal);
    QVERIFY(player);
    QSignalSpy ended(player, &PlayerControl::mediaEnded);
    StateLog log(player);
    WarningLog warnings;

    player->setMediaUrl(address);
    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), int(PlayerControl::Playing), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!terminal.running, 20000);
    const int broke = player->position();
    // libmpv gives the refused stream up after a while and reaches its end: that is no end of
    // the media, and the player waits for the terminal, neither ended, nor stopped, nor paused.
    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), int(PlayerControl::Reconnecting), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(warnings.saw("the terminal broke the stream off"), 30000);
    QTest::qWait(500);
    QCOMPARE(player->playState(), int(PlayerControl::Reconnecting));
    QCOMPARE(ended.size(), 0);

    // Started again, it streams from another port.
    MediaServer restarted;
    restarted.addMedia("/ep1.mp4", readAll(m_h264));
    terminal.stream = restarted.url("/ep1.mp4");
    terminal.running = true;
    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), int(PlayerControl::Playing), 20000);
    QVERIFY(restarted.requests("/ep1.mp4") >= 1);
    QVERIFY2(player->position() >= broke, qPrintable(QString("%1 < %2").arg(player->position()).arg(broke)));
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
    QCOMPARE(player->playState(), int(PlayerControl::Ended));
    QVERIFY2(!log.saw(PlayerControl::Stopped), qPrintable(QTest::toString(log.seen())));
    delete player;
}

void TestMpvPlayer::peerStreamPlayerTellsTheTerminalWhatItHolds()
{
    // At each look at the download, the terminal hears how much of the media libmpv holds
    // ahead of its play position: nothing while it opens, then what it read ahead.
    FakeTerminalLink terminal;
    terminal.stream = m_server->url("/ep1.mp4");
    const QString address = "qvod://" + QString::number(readAll(m_h264).size()) + '|' + QString(40, 'b') + "|ep1.mp4|";
    terminal.statuses[address].state = TerminalStatus::State::Downloading;
    MpvPlayer *player = playerOfTerminal(terminal);
    QVERIFY(player);

    player->setMediaUrl(address);
    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), int(PlayerControl::Playing), 20000);
    QVERIFY(!terminal.heldReports.isEmpty());
    QCOMPARE(terminal.heldReports.first(), 0.0);
    const qsizetype before = terminal.heldReports.size();
    QTRY_VERIFY_WITH_TIMEOUT(terminal.heldReports.size() > before && terminal.heldReports.last() > 0.5, 5000);
    const double duration = player->duration();
    QVERIFY(duration > 1);
    for (const double held : std::as_const(terminal.heldReports))
        QVERIFY2(held >= 0 && held <= duration + 0.5, qPrintable(QString::number(held)));
    delete player;
}

void TestMpvPlayer::localFilePointingElsewhereDoesNotPlay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("playlist to a generator") << "list.m3u" << QByteArray("#EXTM3U\nav://lavfi:testsrc\n");
    QTest::newRow("edit list to a generator") << "gen.edl" << QByteArray("# mpv EDL v0\nav://lavfi:testsrc,0,5\n");
    QTest::newRow("edit list to a local clip") << "local.edl" << "# mpv EDL v0\n" + m_h264.toUtf8() + ",0,2\n";
}

void TestMpvPlayer::localFilePointingElsewhereDoesNotPlay()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = m_dir.filePath(name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    StateLog log(m_player);
    m_player->setMediaUrl(path);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Stopped), 20000);
    QTest::qWait(500);
    QVERIFY2(!log.saw(PlayerControl::Playing), qPrintable(QTest::toString(log.seen())));
    QCOMPARE(m_player->playState(), int(PlayerControl::Stopped));
}

void TestMpvPlayer::videoAdjustPanelChangesTheVideo()
{
    m_player->setMediaUrl(m_h264);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    m_player->showVideoAdjust(0);
    auto *panel = m_window->findChild<QWidget *>("videoAdjust");
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 20000);
    const QStringList names{"brightness", "contrast", "saturation", "gamma", "hue"};
    for (int i = 0; i < names.size(); ++i) {
        auto *slider = panel->findChild<QSlider *>(names[i]);
        QVERIFY2(slider, qPrintable(names[i]));
        QCOMPARE(slider->value(), 0);
        slider->setValue(10 * (i + 1) - 60);
    }
    panel->hide();
    // Opening again reads the values back from libmpv.
    QTest::qWait(200);
    m_player->showVideoAdjust(0);
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(panel->findChild<QSlider *>(names[i])->value(), 10 * (i + 1) - 60);
}

void TestMpvPlayer::fullScreenReturnsOnEsc()
{
    m_player->setMediaUrl(m_h264);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QWidget *video = m_player->widget();
    m_player->setFullScreen(true);
    QVERIFY(video->isWindow());
    QTRY_VERIFY_WITH_TIMEOUT(video->isFullScreen(), 20000);
    QTest::keyClick(video, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!video->isWindow(), 20000);
    QCOMPARE(video->parentWidget(), m_window.get());
    QCOMPARE(video->geometry(), QRect(0, 0, 320, 240));

    m_player->setFullScreen(true);
    QTRY_VERIFY_WITH_TIMEOUT(video->isFullScreen(), 20000);
    QTest::mouseDClick(video, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!video->isWindow(), 20000);
    QCOMPARE(m_player->playState(), int(PlayerControl::Playing));
}

void TestMpvPlayer::videoShowsOnTheDisplayUnlessCovered()
{
    QWidget *video = m_player->widget();
    m_player->setMediaUrl(m_h264);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QTRY_VERIFY2_WITH_TIMEOUT(TestMedia::shownPictureShare(video) > 0.6,
                              qPrintable(QString::number(TestMedia::shownPictureShare(video))), 10000);
    // Under the window's placeholder the picture hides; the widget stays where it was.
    m_player->setVideoCovered(true);
    QTRY_VERIFY2_WITH_TIMEOUT(TestMedia::shownPictureShare(video) < 0.02,
                              qPrintable(QString::number(TestMedia::shownPictureShare(video))), 10000);
    QVERIFY(video->isVisible());
    QCOMPARE(m_player->playState(), int(PlayerControl::Playing));
    m_player->setVideoCovered(false);
    QTRY_VERIFY2_WITH_TIMEOUT(TestMedia::shownPictureShare(video) > 0.6,
                              qPrintable(QString::number(TestMedia::shownPictureShare(video))), 10000);
}

namespace {

QStringList describe(const QList<MediaTrack> &tracks)
{
    QStringList lines;
    for (const MediaTrack &t : tracks)
        lines << QStringLiteral("%1 %2 %3 [%4]%5%6")
                     .arg(t.kind == MediaTrack::Audio ? "audio" : "sub").arg(t.id).arg(t.title, t.language)
                     .arg(t.external ? " external" : "").arg(t.selected ? " *" : "");
    return lines;
}

} // namespace

void TestMpvPlayer::tracksAreListedChosenAndKeptForTheFile()
{
    const QString clip = TestMedia::makeTwoAudioMkv(m_dir.filePath("tracks"));
    QVERIFY2(!clip.isEmpty(), "ffmpeg could not make the clip with two audio tracks");
    m_player->setMediaUrl(clip);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    // Both audio tracks, the first playing; the subtitle file beside the clip loaded and shown.
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_player->tracks()),
                              QStringList({"audio 1 国语 [chi] *", "audio 2 English [eng]", "sub 1 tracks.srt [] external *"}), 20000);

    m_player->selectTrack(MediaTrack::Audio, 2);
    m_player->selectTrack(MediaTrack::Subtitle, 0);
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_player->tracks()),
                              QStringList({"audio 1 国语 [chi]", "audio 2 English [eng] *", "sub 1 tracks.srt [] external"}), 20000);

    // Another media, then the clip again: the choice comes back with it, and stays with it.
    m_player->setMediaUrl(m_h264);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_player->tracks()).filter(" *").size(), 1, 20000);
    QVERIFY2(describe(m_player->tracks()).filter(" *").first().startsWith("audio 1 "), qPrintable(describe(m_player->tracks()).join('|')));
    m_player->setMediaUrl(clip);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_player->tracks()),
                              QStringList({"audio 1 国语 [chi]", "audio 2 English [eng] *", "sub 1 tracks.srt [] external"}), 20000);

    // A subtitle file the user picks is shown, and kept too; a file that is not there is refused.
    QFile::copy(m_dir.filePath("tracks/tracks.srt"), m_dir.filePath("tracks/picked.srt"));
    QVERIFY(m_player->addSubtitleFile(m_dir.filePath("tracks/picked.srt")));
    QVERIFY(!m_player->addSubtitleFile(m_dir.filePath("tracks/missing.srt")));
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_player->tracks()).last(), QString("sub 2 picked.srt [] external *"), 20000);
    m_player->setMediaUrl(m_h264);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    m_player->setMediaUrl(clip);
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_player->tracks()),
                              QStringList({"audio 1 国语 [chi]", "audio 2 English [eng] *", "sub 1 tracks.srt [] external",
                                           "sub 2 picked.srt [] external *"}), 20000);
}

void TestMpvPlayer::localFileIsNotReadAheadIntoMemory()
{
    // Network media are read ahead into memory, to play on while data runs short; a file on
    // the disk is read as it plays, or a long film would take tens of MiB for nothing.
    const QString clip = TestMedia::makeNoisyLossless(m_dir.path());
    QVERIFY2(!clip.isEmpty(), "ffmpeg could not make the noisy clip");
    const double sizeMiB = QFileInfo(clip).size() / 1048576.0;
    const auto privateMiB = [] { return ProcessFigures::memory(QCoreApplication::applicationPid()).privateMiB; };
    m_player->setMediaUrl(m_h264);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    m_player->pause();
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Paused), 20000);
    const double before = privateMiB();
    m_player->setMediaUrl(clip);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), int(PlayerControl::Playing), 20000);
    m_player->pause();
    QTest::qWait(2000);  // time enough to read the whole file ahead
    const double held = privateMiB() - before;
    QVERIFY2(held < sizeMiB / 2, qPrintable(QString("%1 MiB held for a %2 MiB file").arg(held, 0, 'f', 0).arg(sizeMiB, 0, 'f', 0)));
}

QTEST_MAIN(TestMpvPlayer)
#include "test_mpv_player.moc"
