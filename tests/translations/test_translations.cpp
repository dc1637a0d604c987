// The client's texts in its two languages: a text the user sees written outside the translation
// system, a text of the code missing from the English catalogue or left without its English,
// and the choice of the language from the system's.
#include "app/ToolkitLanguage.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Root = QStringLiteral(ZORB_SOURCE_ROOT);
const QString Catalogue = Root + QStringLiteral("/resources/translations/zorbidud_en.ts");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QChar Quote(0x22);
const QChar Apostrophe(0x27);

// A string literal of a source file and the code just before it.
struct Literal {
    int line;
    QString text;
    QString before;
};

// The string literals of C++ source text, comments left out. Adjacent literals ("a" "b") count
// as one, whose "before" is that of the first.
QList<Literal> stringLiterals(const QString &source)
{
    QList<Literal> found;
    QString code;   // what came before, without comments and with literals left empty
    int line = 1;
    bool joinNext = false;
    for (int i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        const QChar next = i + 1 < source.size() ? source.at(i + 1) : QChar();
        if (c == u'\n')
            ++line;
        if (c == u'/' && next == u'/') {
            while (i < source.size() && source.at(i) != u'\n')
                ++i;
            ++line;
            code += u'\n';
            continue;
        }
        if (c == u'/' && next == u'*') {
            const int end = source.indexOf(QStringLiteral("*/"), i + 2);
            line += source.mid(i, end - i).count(u'\n');
            i = end + 1;
            continue;
        }
        if (c == Apostrophe) {
            // a character literal: skipped whole (a quote in it opens no string)
            for (++i; i < source.size() && source.at(i) != Apostrophe; ++i)
                if (source.at(i) == u'\\')
                    ++i;
            continue;
        }
        if (c == Quote) {
            const int startLine = line;
            QString text;
            for (++i; i < source.size() && source.at(i) != Quote; ++i) {
                if (source.at(i) == u'\\')
                    text += source.at(i++);
                text += source.at(i);
            }
            if (joinNext && !found.isEmpty())
                found.last().text += text;
            else
                found.append({startLine, text, code.right(60)});
            code += QString(2, Quote);   // stands for the literal in the code after it
            joinNext = true;
            continue;
        }
        if (!c.isSpace())
            joinNext = false;
        code += c;
    }
    return found;
}

bool hasNonAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7f)
            return true;
    return false;
}

// Texts that are data, not words for the user, kept as they are in every language: the
// history pages the client writes into its folder (their words stay Chinese, like the files'
// own contents), the desktop entry written for the "zorb" links, and the words by which the
// portal's answer to a password recovery is recognised.
const QList<QPair<QString, QString>> DataTexts = {
    {"accounts/AccountRequests.cpp", "你的密码为"},
    {"history/HistoryPage.cpp", "暂无观看记录"},
    {"history/HistoryPage.cpp", "删除"},
    {"platform/xdg/XdgProtocolRegistrar.cpp", "Comment=自定义协议"},
};

bool isDataText(const QString &file, const QString &text)
{
    for (const auto &[dataFile, part] : DataTexts)
        if (file == dataFile && text.contains(part))
            return true;
    return false;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    // Every literal with words of the user's (any character past ASCII: the client's texts are
    // Chinese) is the source text of a translation call, or a listed data text.
    void noVisibleTextBypassesTheTranslationSystem()
    {
        static const QRegularExpression translated(
            QStringLiteral("(\\btr\\(|\\btranslate\\(\\s*\"[^\"]*\"\\s*,|QT_TRANSLATE_NOOP\\(\\s*\"[^\"]*\"\\s*,"
                           "|QT_TR_NOOP\\()\\s*$"));
        const QStringList folders = QString::fromUtf8(readAll(Root + "/resources/translations/folders.txt"))
                                        .split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(folders.contains("app") && folders.contains("settings_dialog"));
        QStringList outside;
        int checked = 0;
        for (const QString &folder : folders) {
            QDirIterator files(Root + u'/' + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                const QString file = path.mid(Root.size() + 1);
                for (const Literal &literal : stringLiterals(QString::fromUtf8(readAll(path)))) {
                    if (!hasNonAscii(literal.text))
                        continue;
                    ++checked;
                    if (!translated.match(literal.before).hasMatch() && !isDataText(file, literal.text))
                        outside << QStringLiteral("%1:%2: \"%3\"").arg(file).arg(literal.line).arg(literal.text);
                }
            }
        }
        QVERIFY2(checked > 100, qPrintable(QString::number(checked)));
        QVERIFY2(outside.isEmpty(), qPrintable("written outside tr()/translate():\n" + outside.join(u'\n')));
    }

    // lupdate over the code finds no text that the catalogue lacks and none it holds in vain,
    // and every text has a finished English one.
    void theEnglishCatalogueHoldsEveryTextFinished()
    {
        const QByteArray committed = readAll(Catalogue);
        QVERIFY(!committed.isEmpty());
        QTemporaryDir scratch;
        const QString gathered = scratch.filePath("zorbidud_en.ts");
        QVERIFY(QFile::copy(Catalogue, gathered));
        QProcess update;
        update.start("bash", {Root + "/scripts/update-translations", gathered});
        QVERIFY(update.waitForFinished(60000));
        QVERIFY2(update.exitCode() == 0, update.readAllStandardError().constData());
        QVERIFY2(readAll(gathered) == committed,
                 "the code's texts differ from the catalogue's: run scripts/update-translations and write the English of "
                 "the new ones");
        QVERIFY(committed.count("<message>") > 100);
        for (const char *unfinished : {"type=\"unfinished\"", "type=\"vanished\"", "type=\"obsolete\"", "<translation></translation>"})
            QVERIFY2(!committed.contains(unfinished), unfinished);
    }

    void theLanguageFollowsTheSystem_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<bool>("english");
        QTest::newRow("C") << "C" << false;
        QTest::newRow("Chinese") << "zh_CN" << false;
        QTest::newRow("Taiwan") << "zh_TW" << false;
        QTest::newRow("American") << "en_US" << true;
        QTest::newRow("British") << "en_GB" << true;
        QTest::newRow("Indian English") << "en_IN" << true;
        QTest::newRow("French") << "fr_FR" << false;
        QTest::newRow("German") << "de_DE" << false;
    }
    void theLanguageFollowsTheSystem()
    {
        QFETCH(QString, system);
        QFETCH(bool, english);
        QCOMPARE(InterfaceLanguageFor(QLocale(system)) == InterfaceLanguage::English, english);
    }

    // The catalogue is built into the program: English is there without any file beside it,
    // and the toolkit's own texts stay in their English.
    void theEnglishCatalogueIsBuiltIn()
    {
        QCOMPARE(QCoreApplication::translate("WindowTexts", "置顶"), QString("置顶"));
        QVERIFY(UseInterfaceLanguage(InterfaceLanguage::English));
        QCOMPARE(QCoreApplication::translate("WindowTexts", "置顶"), QString("Keep on top"));
        QCOMPARE(QCoreApplication::translate("StatusText", "播放速度：%1倍").arg(1.5), QString("Speed: 1.5x"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
    }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
