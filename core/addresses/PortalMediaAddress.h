#pragma once
#include <QString>

// Whether a media address that came from the portal (an episode link of a page, the
// next-episode service, a network history line) may be played: only the forms a portal
// sends, an http or https address with a host, or a "qvod://" address. Never a local path,
// a file address or one of the player's own protocols; local files come from the user alone.
bool IsPortalMediaAddress(const QString &address);
