#pragma once
#include <QString>

// Encodes text the way the portal's pages do (ECMAScript escape()):
// titles and media addresses travel in this form inside links and history lines.
QString EscapeText(const QString &text);

// Decodes "%XX" and "%uXXXX" sequences; anything malformed stays as it is.
QString UnescapeText(const QString &text);
