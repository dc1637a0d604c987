#pragma once
#include <QByteArray>
#include <QString>

// A plain-HTTP GET whose request line carries the address exactly as the client wrote it.
// QUrl (and so Qt Network) would send the portal's escape form "%u5927" as "%25u5927" and
// "|" as "%7C"; the portal must see its own addresses. Runs on the calling thread's event
// loop and waits for the whole reply.
namespace WireHttpGet {

struct Reply {
    bool ok = false;  // a complete 2xx reply arrived in time
    QByteArray body;
};

// The request target of an "http://host[:port]/path?query" address, byte for byte as
// written (a character outside printable ASCII goes as its percent-encoded UTF-8, as a
// browser sends it); empty when the text is no such address.
QByteArray RequestTarget(const QString &url);

// GETs `url` (http only); gives up after `timeoutMs`, and fails when the reply is larger
// than `maxBytes`, is not 2xx, or ends before its announced length.
Reply Fetch(const QString &url, int timeoutMs, qint64 maxBytes);

} // namespace WireHttpGet
