// The media script makes every clip the catalogue names, in the promised formats, once.
#include "core/addresses/QvodAddress.h"

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the media script into a temporary folder and checks its output against the list the portal
// program prints. Both test slots share m_data, and clipFormats only finds its files because
// QtTest runs slots in declaration order, so makesEveryClipOnce has already filled the folder.
class TestPortalMedia : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;

    QByteArray run(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child sees the build's portal and terminal program paths through these two
        // variables, added on top of the caller's own environment.
        environment.insert(QStringLiteral("ZORBIDUD_PORTAL_BIN"), QStringLiteral(PORTAL_PROGRAM));
        environment.insert(QStringLiteral("ZORBIDUD_TERMINAL"), QStringLiteral(TERMINAL_PROGRAM));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        // A timeout or a nonzero exit logs the child's error output under the program name, so a
        // failing script shows why it failed.
        if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0)
            qWarning() << program << process.readAllStandardError();
        // Callers get the literal text "failed" instead of output on a nonzero exit, so their
        // content checks fail and print that word rather than a partial answer.
        return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray("failed");
    }

    // "codec_name:codec_type" of every stream, as ffprobe reports them.
    QStringList streams(const QString &file)
    {
        // With "-v error" ffprobe prints only errors, and the compact writer with p=0:nk=1 prints
        // one line per stream holding bare values separated by "|", with no section names or keys.
        const QByteArray out = run(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                                              QStringLiteral("stream=codec_type,codec_name"), QStringLiteral("-of"),
                                                              QStringLiteral("compact=p=0:nk=1"), file});
        QStringList found;
        for (const QByteArray &line : out.trimmed().split('\n'))
            if (!line.isEmpty()) {
                const QList<QByteArray> parts = line.split('|');
                // value() yields an empty array for a missing index, so a line without "|" becomes
                // "name:" instead of failing. For example, "h264|video" becomes "h264:video".
                found << QString::fromLatin1(parts.value(0) + ':' + parts.value(1));
            }
        // Sorting makes the result independent of stream order in the file, which is why the
        // expected lists in clipFormats_data are written in sorted order.
        found.sort();
        return found;
    }

private slots:
    void makesEveryClipOnce()
    {
        const QByteArray first = run(QStringLiteral(MAKE_MEDIA_SCRIPT), {m_data.path()});
        // The first run into an empty folder must report newly made files.
        QVERIFY2(first.contains("new file(s)"), first.constData());

        // Each line of the media list names one clip in its first tab-separated field, relative to
        // the media folder.
        const QList<QByteArray> plan = run(QStringLiteral(PORTAL_PROGRAM), {QStringLiteral("--media-list")}).trimmed().split('\n');
        // A lower bound keeps an empty or cut-off list from passing the loop without checking
        // anything.
        QVERIFY(plan.size() > 20);
        for (const QByteArray &line : plan) {
            const QFileInfo clip(QDir(m_data.path()).filePath(QStringLiteral("media/") + QString::fromUtf8(line.split('\t').first())));
            QVERIFY2(clip.isFile() && clip.size() > 1000, qPrintable(clip.filePath()));
            if (clip.suffix() != QLatin1String("mp4"))
                continue;
            // Every mp4 clip has its torrent and its address beside it.
            QVERIFY2(QFileInfo(clip.filePath() + ".torrent").size() > 0, qPrintable(clip.filePath()));
            QFile address(clip.filePath() + ".qvod");
            QVERIFY(address.open(QIODevice::ReadOnly));
            // trimmed() removes the line ending stored after the address before it is parsed.
            const QvodAddress parsed = QvodAddress::parse(QString::fromUtf8(address.readAll()).trimmed());
            QVERIFY2(parsed.valid, qPrintable(parsed.error));
            // The address must record the clip's exact byte size and file name, so a regenerated
            // clip without a rewritten address fails here.
            QCOMPARE(parsed.size, clip.size());
            QCOMPARE(parsed.fileName, clip.fileName());
        }
        const QStringList files = QDir(m_data.filePath(QStringLiteral("media"))).entryList(QDir::Files);
        // Every file in the media folder must be either a listed clip or one of its .torrent or
        // .qvod sidecars, so no stray files are allowed.
        QCOMPARE(files.filter(QRegularExpression("\\.(torrent|qvod)$")).size() + plan.size(), files.size());
        // newest starts as a null QDateTime and is raised to the latest modification time, which
        // is the limit the second run must not exceed.
        QDateTime newest;
        for (const QFileInfo &file : QDir(m_data.filePath(QStringLiteral("media"))).entryInfoList(QDir::Files))
            newest = qMax(newest, file.lastModified());

        // A second run makes nothing again: clips, torrents and so the info-hashes stay.
        const QByteArray second = run(QStringLiteral(MAKE_MEDIA_SCRIPT), {m_data.path()});
        // The exact text, including the leading ": ", requires zero new clips and zero new
        // torrents.
        QVERIFY2(second.contains(": 0 new file(s), 0 new torrent(s)"), second.constData());
        // A file rewritten by the second run would carry a later time than newest.
        for (const QFileInfo &file : QDir(m_data.filePath(QStringLiteral("media"))).entryInfoList(QDir::Files))
            QVERIFY(file.lastModified() <= newest);
    }

    // File names are relative to the media folder, and the expected stream lists are kept sorted
    // to match streams().
    void clipFormats_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("episode") << "t101e01.mp4" << QStringList({"aac:audio", "h264:video"});
        QTest::newRow("vp9 film") << "t202.webm" << QStringList({"opus:audio", "vp9:video"});
        QTest::newRow("live channel") << "tv1.mp4" << QStringList({"aac:audio", "h264:video"});
        QTest::newRow("tone") << "tone-a.ogg" << QStringList({"opus:audio"});
    }
    void clipFormats()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        // The file must have been made by makesEveryClipOnce, which runs earlier in the same test
        // object.
        QCOMPARE(streams(QDir(m_data.path()).filePath(QStringLiteral("media/") + file)), expected);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestPortalMedia)
#include "test_portal_media.moc"
