// A media whose resume data could not be kept across restarts is refused when its description
// arrives: the rule, on synthesized descriptions at both sides of the resume file's bound, and
// what a resume file of the largest state such a description can reach becomes at the next start;
// then the terminal program telling the client why.
#include "TerminalKit.h"
#include "terminal/ResumeStore.h"

#include <libtorrent/bencode.hpp>
#include <libtorrent/entry.hpp>
#include <libtorrent/torrent_info.hpp>

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <iterator>

namespace {

constexpr int PieceBytes = 16 * 1024;

// A single-file description of `pieces` pieces (fake piece hashes: no media is needed).
std::shared_ptr<lt::torrent_info> describe(int pieces)
{
    lt::entry torrent;
    lt::entry &info = torrent["info"];
    info["name"] = "big.mp4";
    info["length"] = std::int64_t(pieces) * PieceBytes;
    info["piece length"] = PieceBytes;
    info["pieces"] = std::string(std::size_t(pieces) * 20, 'h');
    std::vector<char> bytes;
    lt::bencode(std::back_inserter(bytes), torrent);
    lt::load_torrent_limits limits;
    limits.max_buffer_size = int(bytes.size());
    return std::make_shared<lt::torrent_info>(lt::span<const char>(bytes), limits, lt::from_span);
}

QvodAddress addressOf(const lt::torrent_info &info)
{
    const lt::sha1_hash hash = info.info_hashes().v1;
    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(hash.data()), int(hash.size())).toHex();
    return QvodAddress::parse(QStringLiteral("qvod://%1|%2|big.mp4|").arg(info.total_size()).arg(QString::fromLatin1(hex)));
}

} // namespace

class TestTerminalResumeSize : public QObject
{
    Q_OBJECT
private slots:
    void mediaIsKeptOnlyWhenItsResumeDataFits_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<bool>("kept");
        // About 22 bytes a piece in the largest state (its hash, its state, its priority).
        QTest::newRow("small") << 1000 << true;
        QTest::newRow("just within") << 690000 << true;
        QTest::newRow("just beyond") << 770000 << false;
        QTest::newRow("far beyond") << 1500000 << false;
    }
    void mediaIsKeptOnlyWhenItsResumeDataFits()
    {
        QFETCH(int, pieces);
        QFETCH(bool, kept);
        const auto info = describe(pieces);
        QCOMPARE(info->num_pieces(), pieces);
        const QvodAddress address = addressOf(*info);
        QVERIFY2(address.valid, qPrintable(address.error));
        QCOMPARE(ResumeStore::canKeep(address, info), kept);

        // Its resume data in the largest state it can reach, written and read back as a
        // restart does: a media accepted is taken back, one refused would have been lost.
        QTemporaryDir state;
        QTemporaryDir downloads;
        const ResumeStore store(state.path());
        lt::add_torrent_params params;
        params.ti = info;
        params.info_hashes = info->info_hashes();
        params.save_path = downloads.path().toStdString();
        params.have_pieces.resize(pieces, true);
        params.verified_pieces.resize(pieces, true);
        params.piece_priorities.assign(std::size_t(pieces), lt::top_priority);
        store.save(address, true, params);
        const QList<ResumeStore::Saved> back = store.load();
        QCOMPARE(back.size(), kept ? 1 : 0);
        if (kept)
            QCOMPARE(back.first().params.ti->num_pieces(), pieces);
    }

    void terminalRefusesMediaItCouldNotKeepWithItsReason()
    {
        // A description of more pieces than a resume file can follow, reaching the terminal
        // from its state folder (a peer's would be checked the same way).
        const int pieces = 730000;
        const auto info = describe(pieces);
        const QvodAddress address = addressOf(*info);
        QVERIFY(!ResumeStore::canKeep(address, info));
        TerminalProcess terminal(QString(), {});
        QVERIFY(terminal.isReady());
        QVERIFY(terminal.call({{"cmd", "quit"}}).value("ok").toBool());
        QVERIFY(terminal.process().waitForFinished(10000));
        lt::add_torrent_params params;
        params.ti = info;
        params.info_hashes = info->info_hashes();
        params.save_path = QDir(terminal.downloadDir()).absolutePath().toStdString();
        ResumeStore(terminal.stateDir()).save(address, true, params);
        QCOMPARE(ResumeStore(terminal.stateDir()).load().size(), 1);

        QVERIFY(terminal.start());
        QJsonObject status;
        const QDeadlineTimer deadline(10000);
        while (status.value("state").toString() != "failed" && !deadline.hasExpired()) {
            QThread::msleep(50);
            status = terminal.status(address.text);
        }
        QCOMPARE(status.value("state").toString(), QStringLiteral("failed"));
        QVERIFY2(status.value("problem").toString().contains(QStringLiteral("too many pieces (730000)")),
                 qPrintable(status.value("problem").toString()));
        // Nothing of it was written, and nothing of it is kept for the next start.
        QVERIFY2(terminal.folderFiles().filter(QStringLiteral("big.mp4")).isEmpty(), qPrintable(terminal.folderFiles().join(u' ')));
        QVERIFY(QDir(terminal.stateDir()).entryList({QStringLiteral("*.resume")}, QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTerminalResumeSize)
#include "test_terminal_resume_size.moc"
