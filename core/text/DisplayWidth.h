#pragma once
#include <QString>

// The longest start of `text` that fits in `columns` screen columns, a character
// above U+00FF taking two columns. Nothing marks the cut.
QString FitDisplayWidth(const QString &text, int columns);
