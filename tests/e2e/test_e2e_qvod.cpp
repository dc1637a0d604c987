// Peer-to-peer episodes on the real engines: the demo portal seeds its clips and answers
// "announce", the client's real terminal fetches them, libmpv plays the terminal's stream.
// An episode clicked on its play page plays and is recorded, its states and download bar
// show, the file that arrives is the portal's, the next episode plays from its preloaded
// file; a terminal killed during playback comes back by itself and the episode goes on; the
// quit ends the terminal or leaves it running as S_q/qvodk says.
#include "ChildProcess.h"
#include "PortalProcess.h"
#include "RealWindow.h"
#include "app/BA1.h"
#include "core/settings/Settings.h"
#include "platform/PlayerControl.h"
#include "platform/WebView.h"
#include "platform/mpv/MpvPlayer.h"
#include "playback/TransportBar.h"
#include "core/addresses/QvodAddress.h"
#include "core/text/EscapeText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QFileInfo>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <signal.h>

namespace {

// The first "qvod://" episode link of the demo portal: its title's play page and its fields.
struct PeerEpisode {
    QString titleId;
    QString link;          // the "razeri://" link as the page writes it
    QStringList fields;    // kind, media (escaped), title, episode, id, v, v1
    QString address() const { return UnescapeText(fields.value(1)); }
    QString fileName() const { return QvodAddress::parse(address()).fileName; }
    // Its line in date.dat as a start records it: the fields as the link carries them, position 0.
    QByteArray historyLine() const
    {
        return QStringList({fields.value(4), fields.value(2), fields.value(3), fields.value(1), fields.value(5),
                            fields.value(6), "0"})
                   .join('|')
                   .toUtf8()
            + "\r\n";
    }
};

PeerEpisode findPeerEpisode(const QString &base, int number = 1)
{
    const QString home = QString::fromUtf8(FetchForTest(base + "?31"));
    QRegularExpressionMatchIterator titles = QRegularExpression("ozlavod://(\\d+)-").globalMatch(home);
    const QRegularExpression episode("razeri://qvod&&&(qvod%3A//[^&\"']+)&&&([^&\"']*)&&&([^&\"']*)&&&(\\d+)&&&(\\d+)&&&("
                                     + QString::number(number) + ")[/\"']");
    while (titles.hasNext()) {
        const QString id = titles.next().captured(1);
        const QString page = QString::fromUtf8(FetchForTest(base + "pp.htm?" + id + "-1-1-x-11")).replace("&amp;", "&");
        const auto match = episode.match(page);
        if (match.hasMatch())
            return {id, match.captured(0).chopped(1),
                    {"qvod", match.captured(1), match.captured(2), match.captured(3), match.captured(4),
                     match.captured(5), match.captured(6)}};
    }
    return {};
}

// The pid the client's terminal reports, or 0 when none answers.
qint64 terminalPid()
{
    return AskTerminal({{"cmd", "ping"}}).value("pid").toInteger();
}

// The state of a media in the client's terminal ("" when it is not there).
QString terminalState(const QString &address)
{
    return AskTerminal({{"cmd", "status"}, {"address", address}}).value("state").toString();
}

// A seed of one of the portal's clips that sends `rateKB` KB/s (0: no limit), holding the
// whole clip or only its first `heldPermille` thousandths. At 1 KB/s the torrent's description
// arrives at once, its first piece only after many seconds, so a client stays connecting until
// the portal seeds as well; holding part of the clip, a client plays that part and then waits.
struct SlowSeed {
    SlowSeed(const QString &clip, const QString &portalUrl, int rateKB, int heldPermille = 1000)
    {
        for (const QString &name : {clip, clip + ".torrent"})
            if (!QFile::copy(PortalProcess::mediaFolder() + '/' + name, folder.filePath(name)))
                return;
        QFile media(folder.filePath(clip));
        if (heldPermille < 1000 && !media.resize(media.size() * heldPermille / 1000))
            return;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{"--seed-dir", folder.path(), "--tracker", portalUrl + "announce", "--loopback-only",
                              "--no-dht", "--no-lsd", "--no-pex", "--max-upload", QString::number(rateKB)};
        // A whole copy need not be read through; a part is checked, so only its pieces are offered.
        if (heldPermille == 1000)
            arguments << "--trust-files";
        process.start(ZORB_REAL_TERMINAL_PROGRAM, arguments);
        ready = WaitForOutput(process, QRegularExpression("seeding 1 media")).hasMatch();
    }
    ~SlowSeed() { EndChild(process); }

    QTemporaryDir folder;
    QProcess process;
    bool ready = false;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every text the status strip showed, in order, changes only.
struct StatusLog {
    explicit StatusLog(QLabel *label)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, label] {
            if (texts.isEmpty() || texts.last() != label->text())
                texts << label->text();
        });
        timer.start(20);
    }
    bool saw(const QString &start, qsizetype from = 0) const
    {
        for (qsizetype i = from; i < texts.size(); ++i)
            if (texts[i].startsWith(start))
                return true;
        return false;
    }
    QTimer timer;
    QStringList texts;
};

bool seeding(const PortalProcess &portal, bool on)
{
    return portal.admin(QStringLiteral("seeding?on=") + (on ? "1" : "0")) == (on ? "seeding" : "stopped");
}

// How many viewers and seeds the tracker lists for the episode.
int trackerPeers(const PortalProcess &portal, const PeerEpisode &episode)
{
    const QJsonObject swarms = QJsonDocument::fromJson(portal.admin(QStringLiteral("peers"))).object();
    return swarms.value(QString::fromLatin1(QvodAddress::parse(episode.address()).infoHash.toLower())).toInt();
}

// A seed of the episode's first part, given the time to announce once it has checked that
// part: a viewer that announced before it would only learn of it at its next announce, half
// a minute later.
std::unique_ptr<SlowSeed> announcedPartialSeed(const PortalProcess &portal, const PeerEpisode &episode)
{
    const int listedBefore = trackerPeers(portal, episode);
    auto seed = std::make_unique<SlowSeed>(episode.fileName(), portal.baseUrl(), 0, 600);
    if (seed->ready)
        (void)QTest::qWaitFor([&] { return trackerPeers(portal, episode) > listedBefore; }, 10000);
    return seed;
}

} // namespace

class TestEndToEndQvod : public QObject
{
    Q_OBJECT
private slots:
    void clickedEpisodePlaysRecordsAndTheNextOneComesFromItsPreload()
    {
        PortalProcess portal;
        QVERIFY(portal.isReady());
        const PeerEpisode episode = findPeerEpisode(portal.baseUrl());
        QVERIFY2(!episode.link.isEmpty(), "the demo portal offers no qvod:// episode");
        const PeerEpisode second = findPeerEpisode(portal.baseUrl(), 2);
        QVERIFY(!second.link.isEmpty());
        // Without a seed the torrent's description cannot arrive: "BT种子下载中" stays in view.
        QVERIFY(seeding(portal, false));
        RealWindow client(portal.baseUrl());
        QVERIFY(client.started);
        BA1 &window = client.window();
        MainWidgets &w = window.widgets();
        MainState &state = window.state();
        StatusLog status(w.zhun);
        const auto diagnosis = [&] { return status.texts.join(" / ").toUtf8(); };
        QTRY_VERIFY_WITH_TIMEOUT(!w.wait->isVisible(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(terminalPid() != 0, 10000);   // started by the start-up rule
        QCOMPARE(ReadSetting(client.home.file("config.ini"), "S_q", "qvodw", "0"),
                 QFileInfo(qEnvironmentVariable("ZORBIDUD_TERMINAL")).absolutePath() + '/');

        window.web(5)->navigate(portal.baseUrl() + "pp.htm?" + episode.titleId + "-1-1-x-11");
        QTRY_VERIFY_WITH_TIMEOUT(window.web(5)->currentUrl().endsWith("-11"), 20000);
        QTest::qWait(1000);
        QVERIFY(ClickInPage(window, 5, "a[href^=\"" + episode.link + "\"]"));
        QTRY_COMPARE_WITH_TIMEOUT(w.zhun->text(), QString("BT种子下载中"), 20000);
        QVERIFY2(client.home.read("date.dat").startsWith(episode.historyLine()), client.home.read("date.dat").constData());

        // The next episode clicked, from a slow seed alone, connects: its description is there,
        // its pieces are not. With the portal seeding again it plays.
        auto slowSeed = std::make_unique<SlowSeed>(second.fileName(), portal.baseUrl(), 1);
        QVERIFY(slowSeed->ready);
        QTRY_VERIFY_WITH_TIMEOUT(window.web(5)->currentUrl().contains("pp.htm?" + episode.titleId + "-"), 20000);
        QTest::qWait(1000);
        QVERIFY(ClickInPage(window, 5, "a[href^=\"" + second.link + "\"]"));
        QTRY_VERIFY2_WITH_TIMEOUT(w.zhun->text().startsWith("正在连接 ("), diagnosis().constData(), 20000);
        QVERIFY(seeding(portal, true));
        slowSeed.reset();
        // The portal's seeder waits for viewers to come to it: this one learns of it when it
        // asks the tracker again, after 10 s without a piece (about 10 s here; under a loaded
        // machine a later round of that watch may be the one that finds it).
        QTRY_VERIFY2_WITH_TIMEOUT(w.zhun->text().startsWith("播放中("), diagnosis().constData(), 60000);
        // One entry per title: the episode played replaces the one before.
        QCOMPARE(client.home.read("date.dat"), second.historyLine() + "\r\n");
        const PeerEpisode &playing = second;

        // The download bar fills, and the file that arrived is the portal's, byte for byte.
        QTRY_COMPARE_WITH_TIMEOUT(w.huan->width(), w.gunt->width(), 30000);
        const QString downloaded = client.home.file("player/downloads/" + playing.fileName());
        QTRY_COMPARE_WITH_TIMEOUT(readAll(downloaded), readAll(PortalProcess::mediaFolder() + '/' + playing.fileName()), 20000);

        // The next episode was found and handed to the terminal ahead; held until the terminal
        // has it all, this one then ends and the next one plays from the file on disk.
        QTRY_VERIFY_WITH_TIMEOUT(QvodAddress::looksLikeQvod(state.NextMediaUrl), 20000);
        window.transport().bo_but_Click(0);
        const QString nextAddress = state.NextMediaUrl;
        const QString next = QvodAddress::parse(nextAddress).fileName;
        const QString nextFile = client.home.file("player/downloads/" + next);
        QTRY_COMPARE_WITH_TIMEOUT(terminalState(nextAddress), QString("complete"), 30000);
        QCOMPARE(readAll(nextFile), readAll(PortalProcess::mediaFolder() + '/' + next));
        window.transport().bo_but_Click(0);
        QTRY_COMPARE_WITH_TIMEOUT(window.player()->mediaUrl(), nextAddress, 30000);
        auto *player = qobject_cast<MpvPlayer *>(window.player());
        QVERIFY(player);
        QTRY_COMPARE_WITH_TIMEOUT(player->loadedAddress(), nextFile, 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(w.zhun->text().startsWith("播放中("), diagnosis().constData(), 20000);
        // The play page beside the player names the episode the title names.
        const QString episodeName = w.bo_name->text().section(u'-', -1);
        QVERIFY2(episodeName.startsWith(QString::fromUtf8("第")), qPrintable(w.bo_name->text()));
        QTRY_COMPARE_WITH_TIMEOUT(
            PageValue(window, 5, "(document.querySelector('.notice')||{}).innerText||''", 2000).toString(),
            QString::fromUtf8("正在播放：") + episodeName, 20000);
    }

    void killedTerminalComesBackAndTheEpisodeGoesOn()
    {
        PortalProcess portal;
        const PeerEpisode episode = findPeerEpisode(portal.baseUrl());
        QVERIFY(!episode.link.isEmpty());
        // The episode arrives from a seed that holds only its first part, so it is still
        // streaming from the terminal when the terminal is killed.
        QVERIFY(seeding(portal, false));
        const auto seed = announcedPartialSeed(portal, episode);
        QVERIFY(seed->ready);
        RealWindow client(portal.baseUrl());
        BA1 &window = client.window();
        MainWidgets &w = window.widgets();
        StatusLog status(w.zhun);
        QTRY_VERIFY_WITH_TIMEOUT(terminalPid() != 0, 10000);
        window.web(1)->navigate(episode.link);
        QTRY_VERIFY_WITH_TIMEOUT(window.player()->position() >= 1, 30000);
        const qint64 killed = terminalPid();
        QVERIFY(killed > 0);
        QCOMPARE_LT(AskTerminal({{"cmd", "status"}, {"address", episode.address()}}).value("progress").toInt(), 1000);
        const int position = window.player()->position();
        const qsizetype before = status.texts.size();

        // The terminal is killed, and cannot start at first: the player shows it reconnects.
        qputenv("ZORBIDUD_TEST_TERMINAL_ARGS", "--not-an-option");
        const auto restore = qScopeGuard([] { qunsetenv("ZORBIDUD_TEST_TERMINAL_ARGS"); });
        QCOMPARE(::kill(pid_t(killed), SIGKILL), 0);
        status.texts << "<terminal killed>";
        const auto diagnosis = [&] {
            const QJsonObject media = AskTerminal({{"cmd", "status"}, {"address", episode.address()}});
            return (status.texts.mid(before - 1).join(" / ") + "; terminal: "
                    + QJsonDocument(media).toJson(QJsonDocument::Compact))
                .toUtf8();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(status.saw("P2P终端已退出，正在重新启动", before), diagnosis().constData(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(status.saw("重连中", before), diagnosis().constData(), 20000);
        // It stays down long enough for libmpv to give the broken stream up: no end, no next episode.
        QTest::qWait(12000);
        QVERIFY2(w.zhun->text().startsWith("重连中"), diagnosis().constData());
        QCOMPARE(window.player()->mediaUrl(), episode.address());

        // Once it can start, it is started again and the episode goes on without the user,
        // its missing part now from the portal.
        qunsetenv("ZORBIDUD_TEST_TERMINAL_ARGS");
        QTRY_VERIFY_WITH_TIMEOUT(terminalPid() != 0 && terminalPid() != killed, 20000);
        QVERIFY(seeding(portal, true));
        const qsizetype reconnecting = status.texts.indexOf("重连中", before);
        QTRY_VERIFY2_WITH_TIMEOUT(status.saw("播放中(", reconnecting), diagnosis().constData(), 30000);
        QVERIFY2(window.player()->position() >= position, diagnosis().constData());
    }

    // A terminal stopped (SIGSTOP) during playback holds neither the window, which goes on
    // taking events, nor its place: it gets one replacement (which finds it holding the
    // terminal's lock), and the status strip says it does not answer. Once it is ended, a
    // terminal is started again.
    void aStoppedTerminalHoldsNeitherTheWindowNorMoreStarts()
    {
        PortalProcess portal;
        const PeerEpisode episode = findPeerEpisode(portal.baseUrl());
        QVERIFY(!episode.link.isEmpty());
        QVERIFY(seeding(portal, false));
        const auto seed = announcedPartialSeed(portal, episode);
        QVERIFY(seed->ready);
        // Every start of the terminal leaves a line in "starts".
        QTemporaryDir programs;
        const QString starts = programs.filePath("starts");
        const QString counting = programs.filePath("zorbidud-terminal");
        QFile script(counting);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho start >> '" + starts.toUtf8() + "'\nexec '" ZORB_TERMINAL_PROGRAM "' \"$@\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray usual = qgetenv("ZORBIDUD_TERMINAL");
        qputenv("ZORBIDUD_TERMINAL", counting.toUtf8());
        const auto restore = qScopeGuard([usual] { qputenv("ZORBIDUD_TERMINAL", usual); });
        const auto startCount = [&starts] { return readAll(starts).count("start"); };

        RealWindow client(portal.baseUrl());
        BA1 &window = client.window();
        MainWidgets &w = window.widgets();
        StatusLog status(w.zhun);
        QTRY_VERIFY_WITH_TIMEOUT(terminalPid() != 0, 10000);
        window.web(1)->navigate(episode.link);
        QTRY_VERIFY_WITH_TIMEOUT(window.player()->position() >= 1, 30000);
        const qint64 stopped = terminalPid();
        QVERIFY(stopped > 0);
        const qsizetype startsBefore = startCount();
        const qsizetype before = status.texts.size();

        QCOMPARE(::kill(pid_t(stopped), SIGSTOP), 0);
        const auto resume = qScopeGuard([stopped] { ::kill(pid_t(stopped), SIGCONT); });
        // The longest time the window's thread took no event, over ten seconds.
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, longest = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = qMax(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        tick.start(20);
        QTest::qWait(10000);
        tick.stop();
        // A question that held the thread would hold it 1.7 s (connect 0.2 s, answer 1.5 s).
        QVERIFY2(longest < 1000, qPrintable(QStringLiteral("the window took no event for %1 ms").arg(longest)));
        QCOMPARE_LE(startCount() - startsBefore, 1);
        QVERIFY2(status.saw("P2P终端没有响应", before), qPrintable(status.texts.mid(before).join(" / ")));
        QCOMPARE(window.player()->mediaUrl(), episode.address());

        QCOMPARE(::kill(pid_t(stopped), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(terminalPid() != 0 && terminalPid() != stopped, 20000);
    }

    void quitEndsTheTerminalOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("qvodk");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("ends");
        QTest::newRow("2 ends it") << "2" << false << true;
        QTest::newRow("2 ends a stopped one") << "2" << true << true;
        QTest::newRow("1 leaves it running") << "1" << false << false;
    }
    // Whether the user's terminal ends with the client is asked by S_q/qvodk; one that is
    // stopped (SIGSTOP) or hung cannot take the request and is ended all the same.
    void quitEndsTheTerminalOnlyWhenAsked()
    {
        QFETCH(QString, qvodk);
        QFETCH(bool, stopped);
        QFETCH(bool, ends);
        PortalProcess portal;
        RealWindow client(portal.baseUrl());
        QTRY_VERIFY_WITH_TIMEOUT(terminalPid() != 0, 10000);
        const qint64 pid = terminalPid();
        const auto alive = [pid] { return QFileInfo::exists(QStringLiteral("/proc/%1/stat").arg(pid)); };
        if (stopped)
            QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        const auto cleanUp = qScopeGuard([pid, alive] {
            if (alive())
                ::kill(pid_t(pid), SIGKILL);
        });
        WriteSetting("S_q", "qvodk", qvodk, client.home.file("config.ini"));
        client.window().ttt_v();
        if (ends)
            QTRY_VERIFY_WITH_TIMEOUT(!alive(), 10000);
        else
            QTest::qWait(1000);
        QCOMPARE(!alive(), ends);
    }
};

int main(int argc, char **argv)
{
    PrepareEndToEndTest();
    QApplication app(argc, argv);
    TestEndToEndQvod test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_qvod.moc"
