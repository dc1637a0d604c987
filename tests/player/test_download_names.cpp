/*
 * Checks DownloadNames, which gives each media address a file name inside a download folder and
 * keeps the pairs in a list file there. claim() hands out a new name or returns the one already
 * given; recorded() only looks one up. The tests cover numbered names for clashing file names and
 * names kept by a new DownloadNames on the same folder. They also cover files missing from the
 * list never being reused, unsafe or overlong names made usable, and a damaged list being
 * replaced.
 */
#include "core/files/DownloadNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A failed QVERIFY here returns from this helper only, and the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
}

class TestDownloadNames : public QObject
{
    Q_OBJECT
private slots:
    void sameFileNameFromTwoAddressesGetsTwoFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("third");
        QTest::newRow("with extension") << "01.mp4" << "01 (2).mp4" << "01 (3).mp4";
        QTest::newRow("two dots") << "a.b.mp4" << "a.b (2).mp4" << "a.b (3).mp4";
        QTest::newRow("no extension") << "stream" << "stream (2)" << "stream (3)";
    }
    void sameFileNameFromTwoAddressesGetsTwoFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, second);
        QFETCH(QString, third);
        QTemporaryDir folder;
        const QString a = "http://127.0.0.1/one/" + file;
        const QString b = "http://127.0.0.1/two/" + file;
        // The query makes a third address with the same file name, so it takes the third number.
        const QString c = "http://127.0.0.1/three/" + file + "?x=1";
        {
            DownloadNames names(folder.path());
            QCOMPARE(names.recorded(a), QString());
            QCOMPARE(names.claim(a), file);
            QCOMPARE(names.claim(b), second);
            QCOMPARE(names.claim(a), file);  // an address keeps its name
            QCOMPARE(names.claim(c), third);
        }
        // At the next start every address finds its own file again.
        DownloadNames again(folder.path());
        QCOMPARE(again.recorded(a), file);
        QCOMPARE(again.recorded(b), second);
        QCOMPARE(again.recorded(c), third);
        QCOMPARE(again.claim(b), second);
    }

    void fileNobodyListedIsNeverTaken()
    {
        QTemporaryDir folder;
        writeFile(folder.filePath("ep.mp4"), "the user's own file");
        writeFile(folder.filePath("ep (2).mp4.part"), "a transfer of another program");
        DownloadNames names(folder.path());
        // ep.mp4 is held by the user's file and ep (2).mp4 by the .part beside it, so the first
        // free number is 3.
        QCOMPARE(names.claim("http://127.0.0.1/ep.mp4"), QString("ep (3).mp4"));
        QFile own(folder.filePath("ep.mp4"));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("the user's own file"));
    }

    void unsafeNamesBecomeFileNamesInsideTheFolder_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        // Only the last segment after decoding is kept. A leading dot gets "media" in front, an
        // empty name becomes "media", and a line break becomes an underscore.
        QTest::newRow("escaped slash") << "http://127.0.0.1/a/..%2F..%2Fevil.mp4" << "evil.mp4";
        QTest::newRow("hidden") << "http://127.0.0.1/.profile" << "media.profile";
        QTest::newRow("no file part") << "http://127.0.0.1/" << "media";
        QTest::newRow("line break") << "http://127.0.0.1/a%0Ab.mp4" << "a_b.mp4";
        QTest::newRow("chinese") << "http://127.0.0.1/%E6%98%9F%E6%B2%B3.mp4" << QString::fromUtf8("星河.mp4");
    }
    void unsafeNamesBecomeFileNamesInsideTheFolder()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QTemporaryDir folder;
        DownloadNames names(folder.path());
        QCOMPARE(names.claim(url), name);
    }

    // Names longer than the system takes are cut on a character, within 255 bytes with room
    // for ".part", keeping the extension; every name, and the next one of the same, is a file
    // that can be written, and the list of names is for the owner alone.
    void longNamesFitTheFileSystem_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("extension");
        // The limit of 250 is 255 bytes less five for ".part". For example, 150 three-byte
        // characters plus ".mp4" make 454 bytes, so the name is cut; the ".rmvb" row makes 1 + 249
        // + 5 = 255 bytes.
        QTest::newRow("150 Chinese characters") << QString(150, QChar(0x661F)) + ".mp4" << ".mp4";
        QTest::newRow("300 ASCII characters") << QString(300, u'a') + ".mkv" << ".mkv";
        QTest::newRow("characters of four bytes") << QString::fromUtf8("😀").repeated(100) + ".mp4" << ".mp4";
        QTest::newRow("one byte more than fits") << QString(1, u'b') + QString(83, QChar(0x661F)) + ".rmvb" << ".rmvb";
        QTest::newRow("an extension too long to be one") << "clip." + QString(300, u'x') << "";
        QTest::newRow("short name unchanged") << QString::fromUtf8("星河.mp4") << ".mp4";
    }
    void longNamesFitTheFileSystem()
    {
        QFETCH(QString, wanted);
        QFETCH(QString, extension);
        QTemporaryDir folder;
        DownloadNames names(folder.path());
        // The second address wants the same name, so it must fit " (2)" before the extension
        // within the same limit.
        const QString first = names.claim("http://127.0.0.1/one", wanted);
        const QString second = names.claim("http://127.0.0.1/two", wanted);
        for (const QString &name : {first, second}) {
            const QByteArray bytes = name.toUtf8();
            QVERIFY2(bytes.size() <= 250, qPrintable(QString::number(bytes.size())));
            // A name cut inside a multi-byte character would not come back unchanged after
            // decoding and encoding again.
            QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);   // whole characters only
            QVERIFY(name.endsWith(extension));
            writeFile(folder.filePath(name + ".part"), "x");
            QVERIFY2(QFile::exists(folder.filePath(name + ".part")), qPrintable(name));
        }
        if (wanted.toUtf8().size() <= 250)
            QCOMPARE(first, wanted);
        else
            QVERIFY(wanted.startsWith(first.left(first.size() - extension.size())));
        QVERIFY(second.endsWith(" (2)" + extension));
        // The list may be read and written by its owner, with no group or other flags.
        QCOMPARE(QFile::permissions(folder.filePath(DownloadNames::ListFile)),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    void damagedListLosesOnlyTheNames_data()
    {
        QTest::addColumn<QByteArray>("list");
        // The constructor cannot use any of these lists: the data is not JSON, not an object,
        // names a file leaving the folder or a hidden one, or holds an address that is not text.
        QTest::newRow("garbage") << QByteArray("\x01\x02 not json {");
        QTest::newRow("array") << QByteArray("[1, 2]");
        QTest::newRow("name leaving the folder") << QByteArray("{\"../outside.mp4\": \"http://127.0.0.1/x.mp4\"}");
        QTest::newRow("hidden name") << QByteArray("{\".bashrc\": \"http://127.0.0.1/x.mp4\"}");
        QTest::newRow("address not text") << QByteArray("{\"x.mp4\": 5}");
    }
    void damagedListLosesOnlyTheNames()
    {
        QFETCH(QByteArray, list);
        QTemporaryDir folder;
        writeFile(folder.filePath(DownloadNames::ListFile), list);
        DownloadNames names(folder.path());
        QCOMPARE(names.recorded("http://127.0.0.1/x.mp4"), QString());
        // With the entry gone the plain name is free again, and claiming it writes a list that a
        // new DownloadNames reads.
        QCOMPARE(names.claim("http://127.0.0.1/x.mp4"), QString("x.mp4"));
        // The list is whole again afterwards.
        QCOMPARE(DownloadNames(folder.path()).recorded("http://127.0.0.1/x.mp4"), QString("x.mp4"));
    }
};

// Runs without a GUI application object, since these tests need only files.
QTEST_GUILESS_MAIN(TestDownloadNames)
#include "test_download_names.moc"
