// Private links: any link text parses without failing, and the fields of an episode link
// built the way the portal and the next-episode lookup build it come back unchanged;
// a history link gives back its line number.
#include "FuzzInput.h"
#include "web/PrivateLinks.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    const QString raw = input.utf8(0);
    PrivateLinks::ParseEpisodeLink(raw);
    PrivateLinks::ParseTitleLink(raw);
    PrivateLinks::HistoryLine(raw, QStringLiteral("open://"));
    PrivateLinks::HistoryLine(raw, QStringLiteral("delk://"));

    QStringList fields;
    bool buildable = true;
    for (int i = 1; i <= 7; ++i) {
        const QString field = input.utf8(i);
        // A field cannot hold the separator's character, the scheme (removed wherever it
        // stands) or, last, a final "/" (the link's own end).
        buildable = buildable && !field.contains(u'&') && !field.contains(QStringLiteral("razeri:"));
        fields << field;
    }
    buildable = buildable && !fields.last().endsWith(u'/') && !fields.first().isEmpty();
    if (buildable) {
        const auto link = PrivateLinks::ParseEpisodeLink(QStringLiteral("razeri://") + fields.join(QStringLiteral("&&&")));
        FUZZ_CHECK((QStringList{link.kind, link.media, link.title, link.episode, link.id, link.v, link.v1}) == fields);
    }
    const int n = int(PrivateLinks::Number(input.utf8(8)) & 0x7fffffff);
    FUZZ_CHECK(PrivateLinks::HistoryLine(QStringLiteral("open://%1/").arg(n), QStringLiteral("open://")) == n);
    FUZZ_CHECK(PrivateLinks::HistoryLine(QStringLiteral("delk://%1/").arg(n), QStringLiteral("delk://")) == n);
    return 0;
}
