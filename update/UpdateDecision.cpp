/*
 * Reads the version out of the notice text and decides whether the start-up check asks.
 */
#include "update/UpdateDecision.h"

namespace {
const QString Marker = QStringLiteral("====");
}

std::optional<QString> UpdateDecision::PublishedVersion(const QString &noticeText)
{
    if (noticeText.isEmpty() || !noticeText.contains(Marker))
        return std::nullopt;
    // Every marker is removed, wherever it appears, and surrounding whitespace stays:
    // "====3.2====" gives "3.2".
    return QString(noticeText).remove(Marker);
}

bool UpdateDecision::ShouldAsk(const QString &published, const QString &installed)
{
    bool number = false;
    const double value = published.trimmed().toDouble(&number);
    if (!number)
        return true;
    // Text that is not a number always asks, a value of 0 never asks, and otherwise any textual
    // difference asks ("3.20" against "3.2" asks).
    return value != 0 && published != installed.trimmed();
}
