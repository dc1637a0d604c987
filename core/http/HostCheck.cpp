#include "core/http/HostCheck.h"

bool IsLoopbackHost(const QString &host, quint16 port)
{
    QString name = host.trimmed().toLower();
    QString portText;
    const int close = name.lastIndexOf(u']');
    const int colon = name.lastIndexOf(u':');
    if (colon > close) {
        portText = name.mid(colon + 1);
        name.truncate(colon);
        // Exactly the port as written by a client: decimal digits without sign or padding.
        if (portText != QString::number(port))
            return false;
    }
    return name == u"127.0.0.1" || name == u"localhost" || name == u"[::1]";
}
