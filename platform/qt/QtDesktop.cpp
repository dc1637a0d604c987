/*
 * Hands addresses and folders to QDesktopServices; openUrl first turns loose user text into a URL
 * and fails if that is invalid.
 */
#include "platform/qt/QtDesktop.h"

#include <QDesktopServices>
#include <QUrl>

bool QtDesktop::openUrl(const QString &url)
{
    const QUrl parsed = QUrl::fromUserInput(url);
    return parsed.isValid() && QDesktopServices::openUrl(parsed);
}

bool QtDesktop::openFolder(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
