/*
 * Decides from the bytes received so far whether a request head is complete, still arriving or
 * refused with a status. Checks run from line ends through size limits, the request line and
 * header lines to body and method, so the first broken rule picks the status. Only bodiless GET
 * and HEAD requests pass.
 */
#include "core/http/RequestParser.h"
#include "core/http/HttpLimits.h"

namespace {

// A refused head carries only its state and the status to answer with.
ParsedHead rejected(int status)
{
    ParsedHead head;
    head.state = ParsedHead::Rejected;
    head.errorStatus = status;
    return head;
}

bool isTokenChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
        || QByteArray("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (!isTokenChar(c))
            return false;
    return true;
}

// A request target must be origin-form ("/..."), printable ASCII without spaces.
bool isOriginForm(const QByteArray &target)
{
    if (!target.startsWith('/'))
        return false;
    for (char c : target) {
        const auto u = static_cast<unsigned char>(c);
        // Spaces, control bytes and any non-ASCII byte are refused, so raw UTF-8 must arrive
        // percent-encoded.
        if (u <= 0x20 || u >= 0x7F)
            return false;
    }
    return true;
}

// A line feed without a carriage return before it, or a carriage return without a line
// feed after it: the head can never end the way HTTP requires (and a value could hide a
// line break), so it is refused at once instead of waiting for the timeout.
bool hasBareLineEnd(const QByteArray &received)
{
    for (qsizetype at = 0; at < received.size(); ++at) {
        if (received.at(at) == '\n' && (at == 0 || received.at(at - 1) != '\r'))
            return true;
        // A CR as the last byte received is not refused, since its LF may still arrive.
        if (received.at(at) == '\r' && at + 1 < received.size() && received.at(at + 1) != '\n')
            return true;
    }
    return false;
}

} // namespace

ParsedHead ParseRequestHead(const QByteArray &received)
{
    // Only the head counts: whatever follows its end is not read.
    const qsizetype end = received.indexOf("\r\n\r\n");
    // The scan stops at the head's end, or at 16 KiB when no end has arrived.
    const qsizetype scanned = qMin<qsizetype>(end >= 0 ? end + 4 : received.size(), HttpLimits::MaxHeaderBlock);
    if (hasBareLineEnd(received.left(scanned)))
        return rejected(400);
    const int lineEnd = received.indexOf("\r\n");
    if (lineEnd < 0)
        return received.size() > HttpLimits::MaxRequestLine ? rejected(414) : ParsedHead();
    if (lineEnd > HttpLimits::MaxRequestLine)
        return rejected(414);
    const int headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return received.size() > HttpLimits::MaxHeaderBlock ? rejected(431) : ParsedHead();
    // The four bytes of the blank line count toward the limit.
    if (headEnd + 4 > HttpLimits::MaxHeaderBlock)
        return rejected(431);

    // A double space yields more than three parts and is refused.
    const QList<QByteArray> parts = received.left(lineEnd).split(' ');
    if (parts.size() != 3 || !isToken(parts[0]))
        return rejected(400);
    if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")
        return parts[2].startsWith("HTTP/") ? rejected(505) : rejected(400);
    if (!isOriginForm(parts[1]))
        return rejected(400);

    ParsedHead head;
    HttpRequest &request = head.request;
    request.method = parts[0];
    request.target = parts[1];
    const int question = request.target.indexOf('?');
    // Split at the first "?": "/pp.htm?a?b" gives path "/pp.htm" and query "a?b".
    request.path = question < 0 ? request.target : request.target.left(question);
    request.query = question < 0 ? QByteArray() : request.target.mid(question + 1);

    // For "GET / HTTP/1.1\r\nHost: x\r\n\r\n" this takes "Host: x\r\n", whose split leaves "Host:
    // x\r" and an empty piece that is skipped.
    const QList<QByteArray> lines = received.mid(lineEnd + 2, headEnd - lineEnd).split('\n');
    int count = 0;
    for (QByteArray line : lines) {
        if (line.isEmpty())
            continue;
        if (!line.endsWith('\r'))
            return rejected(400);
        line.chop(1);
        if (++count > HttpLimits::MaxHeaderCount)
            return rejected(431);
        const int colon = line.indexOf(':');
        // A colon first, or a name holding a space such as "Host :", is refused.
        if (colon <= 0 || !isToken(line.left(colon)))
            return rejected(400);
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Any other repeated name keeps only its last value.
        if ((name == "host" || name == "range") && request.headers.contains(name))
            return rejected(400); // two Host or Range headers: ambiguous
        request.headers.insert(name, value);
    }
    request.host = QString::fromLatin1(request.headers.value("host"));

    if (request.headers.contains("transfer-encoding"))
        return rejected(413);
    // A missing length counts as zero; "-1" or "abc" gives 400, and any positive length gives 413.
    const QByteArray length = request.headers.value("content-length", "0");
    bool numeric = false;
    const qint64 bodyLength = length.toLongLong(&numeric);
    if (!numeric || bodyLength < 0)
        return rejected(400);
    if (bodyLength > 0)
        return rejected(413);
    // The method is checked last, so a POST with a body is answered 413, not 405.
    if (request.method != "GET" && request.method != "HEAD")
        return rejected(405);

    head.state = ParsedHead::Complete;
    return head;
}
