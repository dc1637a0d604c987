#pragma once
#include <QString>

// The portal's base address, always ending in "/": $ZORBIDUD_SERVICE_URL when set,
// else the bundled demo portal on this machine.
QString ServiceBaseUrl();

// The page that offers the player engine for download.
QString PlayerDownloadUrl();

// The page that offers the updater for download.
QString UpdateDownloadUrl();

// An address that never resolves; the web-play view is sent there when an episode ends.
QString SentinelUrl();
