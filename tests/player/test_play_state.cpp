// The player's pure rules: the state code for each combination of facts, which media
// addresses are accepted, and the engine's settings file.
#include "platform/PlayerControl.h"
#include "platform/mpv/EngineSettingsFile.h"
#include "platform/mpv/MediaAddress.h"
#include "platform/mpv/PlayStateMapping.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Session = PlaybackFacts::Session;
using Download = PlaybackFacts::Download;
// Registering these enum types lets QTest columns hold them; without it addColumn and QFETCH for
// these types do not compile.
Q_DECLARE_METATYPE(PlaybackFacts::Session)
Q_DECLARE_METATYPE(PlaybackFacts::Download)
Q_DECLARE_METATYPE(MediaAddress::Kind)

class TestPlayState : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills a table, and QTest runs the slot of the same name once per row with
    // that row's values.
    void stateCode_data();
    void stateCode();
    void mediaAddress_data();
    void mediaAddress();
    void settingsFileNamesTheDownloadFolder();

private:
    // The folder is shared by the media address rows and the settings file test, and it is removed
    // when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestPlayState::stateCode_data()
{
    QTest::addColumn<Session>("session");
    QTest::addColumn<Download>("download");
    QTest::addColumn<QString>("flags");  // letters of the libmpv flags that are set
    QTest::addColumn<int>("code");
    // i idle-active, c core-idle, p pause, b paused-for-cache, e eof-reached, s seeking

    QTest::newRow("nothing loaded") << Session::Idle << Download::None << "ic" << 0;
    QTest::newRow("opening a local file") << Session::Opening << Download::None << "ic" << 10;
    QTest::newRow("waiting for the server") << Session::Opening << Download::Connecting << "c" << 10;
    QTest::newRow("opening while data arrives") << Session::Opening << Download::Receiving << "c" << 10;
    // The same flags as the rows above, but a Reconnecting download while opening gives 8 instead
    // of 10.
    QTest::newRow("opening, transfer broken") << Session::Opening << Download::Reconnecting << "c" << 8;
    // A Failed download outweighs the opening session and gives 1, while a local file with the
    // same "ic" flags gives 10.
    QTest::newRow("opening, download gave up") << Session::Opening << Download::Failed << "ic" << 1;
    QTest::newRow("playing a local file") << Session::Loaded << Download::None << "" << 3;
    QTest::newRow("playing while downloading") << Session::Loaded << Download::Receiving << "" << 3;
    QTest::newRow("playing from a complete download") << Session::Loaded << Download::Complete << "" << 3;
    QTest::newRow("paused by the user") << Session::Loaded << Download::Receiving << "cp" << 2;
    // Pause outranks paused-for-cache: "cpb" gives 2, the same as "cp".
    QTest::newRow("paused while also short of data") << Session::Loaded << Download::Receiving << "cpb" << 2;
    QTest::newRow("short of data") << Session::Loaded << Download::Receiving << "cb" << 4;
    // When short of data, the download state picks the code: Receiving gives 4, Reconnecting 8 and
    // Connecting 10.
    QTest::newRow("short of data, transfer broken") << Session::Loaded << Download::Reconnecting << "cb" << 8;
    QTest::newRow("short of data, server silent") << Session::Loaded << Download::Connecting << "cb" << 10;
    QTest::newRow("seeking") << Session::Loaded << Download::Receiving << "cs" << 7;
    // Core-idle with no pause, cache wait, seek or end gives 5.
    QTest::newRow("loaded, first frame not shown") << Session::Loaded << Download::None << "c" << 5;
    QTest::newRow("at the end") << Session::Loaded << Download::Complete << "ce" << 6;
    // End of file outranks pause, so "cpe" gives 6.
    QTest::newRow("at the end while paused") << Session::Loaded << Download::None << "cpe" << 6;
    // A Failed download turns the end into 1 instead of 6.
    QTest::newRow("end of a broken download") << Session::Loaded << Download::Failed << "ce" << 1;
    QTest::newRow("stop asked") << Session::Stopping << Download::Receiving << "c" << 11;
    // Stopping gives 11 until idle-active is also set, then it gives 1, the same as Stopped.
    QTest::newRow("stop done") << Session::Stopping << Download::Receiving << "ic" << 1;
    QTest::newRow("stopped") << Session::Stopped << Download::Complete << "ic" << 1;
    QTest::newRow("failed") << Session::Failed << Download::None << "ic" << 1;
    // "qvod://" media through the terminal
    QTest::newRow("torrent metadata pending") << Session::Opening << Download::Metadata << "c" << 9;
    QTest::newRow("no peer yet") << Session::Opening << Download::Connecting << "c" << 10;
    QTest::newRow("opening, first piece missing") << Session::Opening << Download::Waiting << "c" << 10;
    QTest::newRow("opening, terminal gone") << Session::Opening << Download::Lost << "c" << 8;
    QTest::newRow("playing from cache, piece missing ahead") << Session::Loaded << Download::Waiting << "" << 3;
    QTest::newRow("short of data, piece missing") << Session::Loaded << Download::Waiting << "cb" << 4;
    QTest::newRow("short of data, peers lost") << Session::Loaded << Download::Reconnecting << "cb" << 8;
    // Lost gives 8 even with no flags set, where other downloads give 3.
    QTest::newRow("playing, terminal gone") << Session::Loaded << Download::Lost << "" << 8;
    QTest::newRow("at a broken end, terminal gone") << Session::Loaded << Download::Lost << "ce" << 8;
    // Unlike the "cpe" row with no download, which gives 6, Lost here gives 8.
    QTest::newRow("held at a broken end by libmpv, terminal gone") << Session::Loaded << Download::Lost << "cep" << 8;
    // Pause still outranks Lost.
    QTest::newRow("paused, terminal gone") << Session::Loaded << Download::Lost << "cp" << 2;
    // A Failed session with a Lost download gives 8, not the 1 of a plain failure.
    QTest::newRow("stream broke with the terminal") << Session::Failed << Download::Lost << "ic" << 8;
    // Stopped outranks Lost.
    QTest::newRow("stopped while the terminal is gone") << Session::Stopped << Download::Lost << "ic" << 1;
}

void TestPlayState::stateCode()
{
    QFETCH(Session, session);
    QFETCH(Download, download);
    QFETCH(QString, flags);
    QFETCH(int, code);
    PlaybackFacts facts;
    facts.session = session;
    facts.download = download;
    // Each letter is checked on its own, so the order of letters in a row does not matter and
    // unknown letters are ignored.
    facts.idleActive = flags.contains('i');
    facts.coreIdle = flags.contains('c');
    facts.pause = flags.contains('p');
    facts.pausedForCache = flags.contains('b');
    facts.eofReached = flags.contains('e');
    facts.seeking = flags.contains('s');
    QCOMPARE(playStateFor(facts), code);
}

void TestPlayState::mediaAddress_data()
{
    // The file is made in the data slot because the rows below embed its path, and the data slot
    // runs before mediaAddress.
    QVERIFY(m_dir.isValid());
    // The space in the name checks that paths are kept as written, not escaped.
    const QString file = m_dir.filePath("a b.mp4");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    QTest::addColumn<QString>("text");
    QTest::addColumn<MediaAddress::Kind>("kind");
    QTest::addColumn<QString>("accepted");
    const auto refused = MediaAddress::Kind::Refused;
    QTest::newRow("http") << "http://127.0.0.1:8431/v/a.mp4" << MediaAddress::Kind::Network << "http://127.0.0.1:8431/v/a.mp4";
    // The scheme is matched without regard to case, and the accepted text keeps the input's case
    // and query unchanged.
    QTest::newRow("https upper case") << "HTTPS://Example.org/a.mkv?x=1" << MediaAddress::Kind::Network << "HTTPS://Example.org/a.mkv?x=1";
    QTest::newRow("local file") << file << MediaAddress::Kind::LocalFile << file;
    // Local paths come back in cleaned form, so "/./a b.mp4" is accepted as the same text as file.
    QTest::newRow("local file, untidy path") << m_dir.path() + "/./a b.mp4" << MediaAddress::Kind::LocalFile << file;
    // Each refused row expects an empty accepted text.
    QTest::newRow("empty") << "" << refused << "";
    QTest::newRow("av") << "av://lavfi:testsrc" << refused << "";
    QTest::newRow("lavfi") << "lavfi://sine" << refused << "";
    QTest::newRow("edl") << "edl://" + file << refused << "";
    QTest::newRow("memory") << "memory://x" << refused << "";
    // A file URL is refused even for an existing file, so local media is accepted only as a plain
    // absolute path.
    QTest::newRow("file URL") << "file://" + file << refused << "";
    QTest::newRow("option") << "--script=/tmp/x.lua" << refused << "";
    QTest::newRow("relative") << "a b.mp4" << refused << "";
    // A path must name an existing file: missing paths and folders are refused.
    QTest::newRow("missing") << file + ".not" << refused << "";
    QTest::newRow("folder") << m_dir.path() << refused << "";
    QTest::newRow("user info") << "http://u:p@127.0.0.1/a.mp4" << refused << "";
    // A trailing tab is refused rather than trimmed.
    QTest::newRow("tab") << "http://127.0.0.1/a.mp4\t" << refused << "";
    QTest::newRow("qvod form") << "qvod://123|ABC|a.rmvb|" << refused << "";
    QTest::newRow("private cache stream") << "zorbcache://1" << refused << "";
}

void TestPlayState::mediaAddress()
{
    QFETCH(QString, text);
    QFETCH(MediaAddress::Kind, kind);
    QFETCH(QString, accepted);
    const MediaAddress address = MediaAddress::classify(text);
    QCOMPARE(address.kind, kind);
    // Comparing text checks the normalized form, not just the kind.
    QCOMPARE(address.text, accepted);
}

void TestPlayState::settingsFileNamesTheDownloadFolder()
{
    // The "engine" folder is not created here, so write must create the folder and the settings
    // file itself.
    const QString engine = m_dir.filePath("engine");
    // The folder has no trailing slash, and the check below expects one added in the written
    // value.
    QVERIFY(EngineSettingsFile::write(engine, "/srv/media/down loads"));
    QFile f(engine + "/QvodPlayer.xml");
    QVERIFY(f.open(QIODevice::ReadOnly));
    bool found = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine());
        // Only the first line holding the key is judged, so found is true only when that line
        // carries the expected folder.
        if (line.contains("Defaultsavepath=")) {
            found = line.contains("Defaultsavepath=\"/srv/media/down loads/\"");
            break;
        }
    }
    QVERIFY(found);
    // Writing again replaces the folder.
    QVERIFY(EngineSettingsFile::write(engine, "/other/"));
    // Reopening reads the rewritten file from its start.
    f.close();
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.contains("Defaultsavepath=\"/other/\""));
    // The old folder is gone, so a second write replaces the value instead of adding another
    // entry.
    QVERIFY(!text.contains("down loads"));
}

// QTEST_MAIN creates the Qt application and runs the private slots in the order they are declared.
QTEST_MAIN(TestPlayState)
#include "test_play_state.moc"
