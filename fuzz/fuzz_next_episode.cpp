// The next-episode reply: whatever the portal answers for whatever episode, the result is
// a known marker or an episode link of exactly seven fields that names the next episode of
// the same title, carries a media address a portal may send (escaped), and records as
// exactly one history line.
#include "FuzzInput.h"
#include "core/files/WholeFile.h"
#include "core/history/HistoryLines.h"
#include "history/HistoryStore.h"
#include "playback/NextEpisode.h"
#include "core/text/EscapeText.h"
#include "core/addresses/PortalMediaAddress.h"
#include "web/PrivateLinks.h"

#include <QDir>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzInput input(data, size);
    const QString reply = input.utf8(0);
    const QString key = input.utf8(1).isEmpty() ? QStringLiteral("12-1-5-%u5927") : input.utf8(1);
    NextEpisode::RequestPath(key);
    const NextEpisode::Result result = NextEpisode::FromReply(reply, key);
    if (result.link == u"0" || result.link == u"1" || result.link == u"3") {
        FUZZ_CHECK(result.failed == (result.link == u"3"));
        return 0;
    }
    FUZZ_CHECK(!result.failed);
    FUZZ_CHECK(result.link.startsWith(QStringLiteral("razeri://qvod&&&")));
    // The portal never makes the player open a local file.
    FUZZ_CHECK(IsPortalMediaAddress(result.mediaUrl));
    const QStringList fields = PrivateLinks::Payload(result.link, QStringLiteral("razeri://")).split(QStringLiteral("&&&"));
    const QStringList k = key.split(u'-');
    // The key is ours (made from an earlier link); the reply cannot add fields.
    if (!key.contains(u'&')) {
        FUZZ_CHECK(fields.size() == 7);
        // What the reply brought (the media address, escaped, and the episode name) cannot
        // break a history line.
        for (const QString &fromReply : {fields.at(1), fields.at(3)}) {
            for (const QChar c : fromReply)
                FUZZ_CHECK(c != u'\r' && c != u'\n' && c != u'\0' && c != u'|' && c != u'&');
        }
        const auto link = PrivateLinks::ParseEpisodeLink(result.link);
        FUZZ_CHECK(UnescapeText(link.media) == result.mediaUrl);
        FUZZ_CHECK(link.id == k.value(0));

        static QTemporaryDir folder(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/zorb-fuzz-XXXXXX") : QString());
        WriteWholeFile(folder.path() + "/date.dat", "\r\n");
        HistoryStore store(folder.path());
        store.AddNetworkEntry(PrivateLinks::Number(link.id), link.title, link.episode, link.media,
                              PrivateLinks::Number(link.v), PrivateLinks::Number(link.v1), 0);
        const QList<QByteArray> lines = HistoryLines::split(ReadWholeFile(folder.path() + "/date.dat").value_or(QByteArray()));
        if (!k.value(3).contains(u'|') && !k.value(3).contains(u'\r') && !k.value(3).contains(u'\n')
            && !k.value(3).contains(QChar(0))) {
            FUZZ_CHECK(lines.size() == 2 && lines.at(1).isEmpty());
            FUZZ_CHECK(lines.at(0).split('|').size() == 7);
        }
    }
    return 0;
}
