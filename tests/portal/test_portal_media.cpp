// The media script makes every clip the catalogue names, in the promised formats, once.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestPortalMedia : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;

    QByteArray run(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZORBIDUD_PORTAL_BIN"), QStringLiteral(PORTAL_PROGRAM));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0)
            qWarning() << program << process.readAllStandardError();
        return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray("failed");
    }

    // "codec_name:codec_type" of every stream, as ffprobe reports them.
    QStringList streams(const QString &file)
    {
        const QByteArray out = run(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                                              QStringLiteral("stream=codec_type,codec_name"), QStringLiteral("-of"),
                                                              QStringLiteral("compact=p=0:nk=1"), file});
        QStringList found;
        for (const QByteArray &line : out.trimmed().split('\n'))
            if (!line.isEmpty()) {
                const QList<QByteArray> parts = line.split('|');
                found << QString::fromLatin1(parts.value(0) + ':' + parts.value(1));
            }
        found.sort();
        return found;
    }

private slots:
    void makesEveryClipOnce()
    {
        const QByteArray first = run(QStringLiteral(MAKE_MEDIA_SCRIPT), {m_data.path()});
        QVERIFY2(first.contains("new file(s)"), first.constData());

        const QList<QByteArray> plan = run(QStringLiteral(PORTAL_PROGRAM), {QStringLiteral("--media-list")}).trimmed().split('\n');
        QVERIFY(plan.size() > 20);
        QDateTime newest;
        for (const QByteArray &line : plan) {
            const QFileInfo clip(QDir(m_data.path()).filePath(QStringLiteral("media/") + QString::fromUtf8(line.split('\t').first())));
            QVERIFY2(clip.isFile() && clip.size() > 1000, qPrintable(clip.filePath()));
            newest = qMax(newest, clip.lastModified());
        }
        QCOMPARE(QDir(m_data.filePath(QStringLiteral("media"))).entryList(QDir::Files).size(), plan.size());

        const QByteArray second = run(QStringLiteral(MAKE_MEDIA_SCRIPT), {m_data.path()});
        QVERIFY2(second.contains(": 0 new file(s)"), second.constData());
        for (const QFileInfo &clip : QDir(m_data.filePath(QStringLiteral("media"))).entryInfoList(QDir::Files))
            QVERIFY(clip.lastModified() <= newest);
    }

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
        QCOMPARE(streams(QDir(m_data.path()).filePath(QStringLiteral("media/") + file)), expected);
    }
};

QTEST_GUILESS_MAIN(TestPortalMedia)
#include "test_portal_media.moc"
