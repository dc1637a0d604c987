/*
 * Sorts an address into a readable local file, an http(s) URL, or refused. An absolute path must
 * exist and be readable by this process. Anything else must be free of control characters and
 * spaces, parse as a strict URL with scheme http or https, have a host and carry no user info.
 */
#include "platform/mpv/MediaAddress.h"

#include "core/text/FileNameText.h"

#include <QDir>
#include <QUrl>

#include <unistd.h>

namespace {

bool hasControlOrSpace(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSpace())
            return true;
    return false;
}

} // namespace

MediaAddress MediaAddress::classify(const QString &text)
{
    MediaAddress result;
    // Empty text, or text over 8192 characters, is refused outright.
    if (text.isEmpty() || text.size() > 8192)
        return result;

    if (text.startsWith(u'/')) {
        // Checked on the name's own bytes: a name that is not UTF-8 still plays.
        if (!IsExistingFile(text) || ::access(FileNameToBytes(text).constData(), R_OK) != 0)
            return result;
        result.kind = Kind::LocalFile;
        result.text = QDir::cleanPath(text);
        return result;
    }

    if (hasControlOrSpace(text))
        return result;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()
        || !url.userInfo().isEmpty())
        return result;
    result.kind = Kind::Network;
    result.text = text;
    return result;
}
