#pragma once
#include <QString>
#include <optional>

// The portal's version notice ("====3.2====") and whether it calls for an upgrade.
namespace UpdateDecision {

// The published version of a notice text; nothing when the text is no valid notice.
std::optional<QString> PublishedVersion(const QString &noticeText);

// Whether the start-up check asks the user to upgrade from `installed` to `published`.
bool ShouldAsk(const QString &published, const QString &installed);

} // namespace UpdateDecision
