#pragma once

class QLocale;

// The languages the window speaks: its own Chinese, and English.
enum class InterfaceLanguage { Chinese, English };

// The language for a user whose system speaks `system` (LANGUAGE, LC_ALL, LC_MESSAGES, LANG):
// English when English comes before Chinese in their preferred languages, else Chinese (also for
// the "C" locale and languages the client does not speak).
InterfaceLanguage InterfaceLanguageFor(const QLocale &system);

// Makes the client's own texts, the words drawn in its skin's pictures and the toolkit's texts
// (the standard buttons of message boxes: 是, 否, 确定, 取消 or Yes, No, OK, Cancel; the file
// dialog) speak `language`. False when a catalogue
// is missing (Qt's Chinese ones come with the Debian package qt6-translations-l10n).
bool UseInterfaceLanguage(InterfaceLanguage language);

// The toolkit's own texts in Chinese, like the client's own.
bool UseChineseToolkitTexts();
