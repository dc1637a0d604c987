/*
 * Accepts a Host header only when it names a loopback host and any port it carries equals the
 * listening port.
 */
#include "http/HostCheck.h"

bool IsLoopbackHost(const QString &host, quint16 port)
{
    QString name = host.trimmed().toLower();
    QString portText;
    const int close = name.lastIndexOf(u']');
    const int colon = name.lastIndexOf(u':');
    // A colon after the last ']' starts a port: "[::1]:8431" splits at index 5, while "[::1]" and
    // "localhost" keep their whole text.
    if (colon > close) {
        portText = name.mid(colon + 1);
        name.truncate(colon);
        bool numeric = false;
        if (portText.toUInt(&numeric) != port || !numeric)
            return false;
    }
    return name == u"127.0.0.1" || name == u"localhost" || name == u"[::1]";
}
