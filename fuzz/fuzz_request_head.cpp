// The demo portal's request head and byte ranges: any bytes give a clear outcome; a
// complete head is a GET or HEAD of an origin-form target whose header values hold no line
// break, and bytes after it change nothing; a range always lies inside the file.
#include "FuzzInput.h"
#include "core/http/ByteRange.h"
#include "core/http/RequestParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    const QByteArray received = input.bytes(0);
    const ParsedHead head = ParseRequestHead(received);
    if (head.state == ParsedHead::Rejected)
        FUZZ_CHECK(QList<int>({400, 405, 413, 414, 431, 505}).contains(head.errorStatus));
    if (head.state == ParsedHead::Complete) {
        const HttpRequest &request = head.request;
        FUZZ_CHECK(request.method == "GET" || request.method == "HEAD");
        FUZZ_CHECK(request.target.startsWith('/'));
        FUZZ_CHECK(request.path + (request.query.isEmpty() && !request.target.contains('?') ? "" : "?" + request.query) == request.target);
        for (const QByteArray &value : request.headers) {
            FUZZ_CHECK(!value.contains('\r') && !value.contains('\n'));
        }
        const ParsedHead longer = ParseRequestHead(received + input.bytes(1));
        FUZZ_CHECK(longer.state == ParsedHead::Complete && longer.request.target == request.target
                   && longer.request.headers == request.headers);
    }

    const qint64 fileSize = input.bytes(2).toLongLong() & 0xffffffffffLL;
    const ByteRange range = ResolveByteRange(input.bytes(3), fileSize);
    if (range.kind == ByteRange::Whole)
        FUZZ_CHECK(range.first == 0 && range.last == fileSize - 1);
    if (range.kind == ByteRange::Partial)
        FUZZ_CHECK(range.first >= 0 && range.first <= range.last && range.last < fileSize && range.length() > 0);
    return 0;
}
