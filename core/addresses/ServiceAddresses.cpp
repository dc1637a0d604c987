/*
 * Builds the portal's addresses from one base that is read from the environment on each call, so
 * every page address follows a changed setting.
 */
#include "core/addresses/ServiceAddresses.h"

QString ServiceBaseUrl()
{
    QString base = qEnvironmentVariable("ZORBIDUD_SERVICE_URL").trimmed();
    // A value of only spaces counts as unset.
    if (base.isEmpty())
        base = QStringLiteral("http://127.0.0.1:8431/");
    if (!base.endsWith(u'/'))
        base += u'/';
    return base;
}

QString PlayerDownloadUrl()
{
    return ServiceBaseUrl() + QStringLiteral("download/player.htm");
}

QString UpdateDownloadUrl()
{
    return ServiceBaseUrl() + QStringLiteral("download/update.htm");
}

QString SentinelUrl()
{
    return QStringLiteral("http://sentinel.zorbidud.invalid/end");
}
