#pragma once

// Makes the toolkit's own texts (the standard buttons of message boxes: 是, 否, 确定, 取消,
// the file dialog) Chinese like the rest of the client. False when Qt's Chinese
// translations are not installed (Debian package qt6-translations-l10n).
bool UseChineseToolkitTexts();
