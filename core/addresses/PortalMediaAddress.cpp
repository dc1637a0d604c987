#include "core/addresses/PortalMediaAddress.h"

#include <QUrl>

bool IsPortalMediaAddress(const QString &address)
{
    for (const QChar c : address) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    if (address.startsWith(QStringLiteral("qvod://"), Qt::CaseInsensitive))
        return true;
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        && address.startsWith(scheme + QStringLiteral("://"), Qt::CaseInsensitive) && !url.host().isEmpty();
}
