/*
 * Measures code points rather than UTF-16 units, so a surrogate pair counts as one two-column
 * character.
 */
#include "core/text/DisplayWidth.h"

#include <QList>

QString FitDisplayWidth(const QString &text, int columns)
{
    const QList<uint> chars = text.toUcs4();
    // Even at two columns each, the whole text fits: for example, 3 characters in 6 columns come
    // back unchanged.
    if (columns / 2.0 >= chars.size())
        return text;
    QString fitted;
    int width = 0;
    for (const uint ch : chars) {
        width += ch > 0xFF ? 2 : 1;
        if (width > columns)
            break;
        fitted += QString::fromUcs4(reinterpret_cast<const char32_t *>(&ch), 1);
    }
    return fitted;
}
