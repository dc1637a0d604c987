// The terminal's "qvod://" address: any text gives a clear outcome. A valid address names a
// positive size, a 40-digit lowercase info-hash and a plain file name that stays inside the
// download folder (and the client's name for it fits the file system), and the same address
// written again reads the same; a refused one says why.
#include "FuzzInput.h"
#include "core/files/DownloadNames.h"
#include "core/addresses/QvodAddress.h"
#include "core/addresses/PortalMediaAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    // Most inputs start with the scheme, so that the fuzzer spends its time past it.
    const QString text = input.bytes(0).startsWith('!') ? input.utf8(0).mid(1) : QStringLiteral("qvod://") + input.utf8(0);
    const QvodAddress address = QvodAddress::parse(text);
    FUZZ_CHECK(address.text == text);
    if (!address.valid) {
        FUZZ_CHECK(!address.error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(QvodAddress::looksLikeQvod(text) && IsPortalMediaAddress(text));
    FUZZ_CHECK(address.size > 0);
    FUZZ_CHECK(address.infoHash.size() == 40);
    for (const char c : address.infoHash)
        FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    const QString &name = address.fileName;
    FUZZ_CHECK(!name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral("..")));
    for (const QChar c : name)
        FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7f);

    const QString safe = DownloadNames::safeFileName(name);
    FUZZ_CHECK(!safe.isEmpty() && !safe.startsWith(u'.') && !safe.contains(u'/') && safe.toUtf8().size() <= 250);
    FUZZ_CHECK(DownloadNames::safeFileName(safe) == safe);

    const QvodAddress again = QvodAddress::parse(QStringLiteral("qvod://%1|%2|%3|")
                                                     .arg(address.size)
                                                     .arg(QString::fromLatin1(address.infoHash), name));
    FUZZ_CHECK(again.valid && again.size == address.size && again.infoHash == address.infoHash && again.fileName == name);
    return 0;
}
