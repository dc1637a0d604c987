#include "app/ToolkitLanguage.h"

#include "resources/skins/SkinArt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool installCatalogue(const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace

InterfaceLanguage InterfaceLanguageFor(const QLocale &system)
{
    for (const QString &name : system.uiLanguages()) {
        const QLocale::Language language = QLocale(name).language();
        if (language == QLocale::English)
            return InterfaceLanguage::English;
        if (language == QLocale::Chinese)
            return InterfaceLanguage::Chinese;
    }
    return InterfaceLanguage::Chinese;
}

bool UseInterfaceLanguage(InterfaceLanguage language)
{
    // The words drawn in the skin's pictures follow the texts.
    SkinArt::setEnglishWords(language == InterfaceLanguage::English);
    // The toolkit's source texts are English and the client's Chinese: each needs a catalogue
    // only in the other language.
    if (language == InterfaceLanguage::English)
        return installCatalogue(QStringLiteral("zorbidud_en"), QStringLiteral(":/translations"));
    return UseChineseToolkitTexts();
}

bool UseChineseToolkitTexts()
{
    return installCatalogue(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
