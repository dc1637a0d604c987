/*
 * Builds a fixed in-memory list of titles, live channels and tone clips when constructed. Lookups
 * return pointers into these lists, while releaseNext and setPeerAddresses change titles in place.
 * clipPlans turns every distinct clip into a plan with captions and a tone frequency, and
 * setPeerAddresses fills in episode addresses from a function the caller supplies.
 */
#include "site/Catalogue.h"

#include <QSet>

namespace {

QString episodeName(int number)
{
    // The number is zero-padded to two digits: 3 gives 03.
    return QStringLiteral("第%1集").arg(number, 2, 10, QLatin1Char('0'));
}

QList<Episode> numberedEpisodes(int id, int count, const QString &suffix = QStringLiteral("mp4"))
{
    QList<Episode> episodes;
    for (int n = 1; n <= count; ++n)
        episodes.append({episodeName(n), QStringLiteral("t%1e%2.%3").arg(id).arg(n, 2, 10, QLatin1Char('0')).arg(suffix), QString()});
    return episodes;
}

Title makeTitle(int id, const QString &name, const QString &genre, const QString &year, const QString &blurb)
{
    Title t;
    t.id = id;
    t.name = name;
    t.genre = genre;
    t.year = year;
    t.blurb = blurb;
    return t;
}

} // namespace

Catalogue::Catalogue()
{
    const QString qvodLabel = QStringLiteral("快播高清");
    const QString webLabel = QStringLiteral("网页播放");

    Title stars = makeTitle(101, QStringLiteral("星河旅人"), QStringLiteral("科幻"), QStringLiteral("2026"),
                            QStringLiteral("一艘老旧的货运飞船，六位船员，一次穿越星河的漫长旅程。"));
    // Both sources of title 101 use the same clip names, so clipPlans lists each clip only once.
    stars.sources = {{QStringLiteral("qvod"), qvodLabel, numberedEpisodes(101, 6)},
                     {QStringLiteral("html5"), webLabel, numberedEpisodes(101, 6)}};

    Title jianghu = makeTitle(102, QStringLiteral("江湖-少年行"), QStringLiteral("武侠"), QStringLiteral("2025"),
                              QStringLiteral("少年离家，仗剑走天涯。片名里的连字符会把链接里的片名截断。"));
    jianghu.sources = {{QStringLiteral("qvod"), qvodLabel, numberedEpisodes(102, 4)}};

    Title spring = makeTitle(103, QStringLiteral("春日物语"), QStringLiteral("爱情"), QStringLiteral("2026"),
                             QStringLiteral("小镇书店里的春天故事，每周更新一集。"));
    spring.airing = true;
    // Three episodes are out at start; each releaseNext call raises this by one.
    spring.released = 3;
    spring.sources = {{QStringLiteral("qvod"), qvodLabel, numberedEpisodes(103, 6), true}};

    Title cafe = makeTitle(104, QStringLiteral("咖啡馆 & 甜点 100%|第二季"), QStringLiteral("美食"), QStringLiteral("2024"),
                           QStringLiteral("街角咖啡馆的日常，片名里有空格、&、% 和 | 这些需要转义的字符。"));
    cafe.sources = {{QStringLiteral("html5"), webLabel, numberedEpisodes(104, 3)}};

    Title mist = makeTitle(201, QStringLiteral("山间晨雾"), QStringLiteral("纪录片"), QStringLiteral("2023"),
                           QStringLiteral("清晨五点的山谷，一部关于雾的短片。"));
    mist.sources = {{QStringLiteral("qvod"), qvodLabel, {{QStringLiteral("正片"), QStringLiteral("t201.mp4"), QString()}}, true}};

    Title sea = makeTitle(202, QStringLiteral("深海之歌"), QStringLiteral("动画"), QStringLiteral("2022"),
                          QStringLiteral("一条小鲸鱼寻找歌声的故事（VP9 网页播放）。"));
    sea.sources = {{QStringLiteral("html5"), webLabel, {{QStringLiteral("正片"), QStringLiteral("t202.webm"), QString()}}}};

    // This order fixes which tone each clip gets in clipPlans.
    m_titles = {stars, jianghu, spring, cafe, mist, sea};
    m_channels = {{1, QStringLiteral("佐比嘟一台"), QStringLiteral("tv1.mp4")},
                  {2, QStringLiteral("佐比嘟电影台"), QStringLiteral("tv2.mp4")}};
    m_tones = {{QStringLiteral("清晨 · A 调"), QStringLiteral("tone-a.ogg"), 440},
               {QStringLiteral("午后 · C 调"), QStringLiteral("tone-c.ogg"), 523},
               {QStringLiteral("黄昏 · E 调"), QStringLiteral("tone-e.ogg"), 659},
               {QStringLiteral("夜曲 · G 调"), QStringLiteral("tone-g.ogg"), 392}};
}

const Title *Catalogue::title(int id) const
{
    // The pointer refers into m_titles and lives as long as the Catalogue does.
    for (const Title &t : m_titles)
        if (t.id == id)
            return &t;
    return nullptr;
}

const Channel *Catalogue::channel(int number) const
{
    for (const Channel &c : m_channels)
        if (c.number == number)
            return &c;
    return nullptr;
}

int Catalogue::releaseNext(int id)
{
    for (Title &t : m_titles) {
        if (t.id == id && t.airing) {
            // The count is capped, so a call after the last episode returns the same number. A
            // title that is not airing, or an unknown id, gives -1.
            t.released = qMin(t.released + 1, t.plannedEpisodes());
            return t.released;
        }
    }
    return -1;
}

QList<ClipPlan> Catalogue::clipPlans() const
{
    QList<ClipPlan> plans;
    QSet<QString> seen;
    // step advances only for new clips, so duplicates do not shift the tones.
    int step = 0;
    for (const Title &t : m_titles)
        for (const Source &s : t.sources)
            for (const Episode &e : s.episodes)
                if (!seen.contains(e.clip)) {
                    seen.insert(e.clip);
                    // Step 0 gives 330 Hz and step 11 gives 770 Hz; step 12 wraps back to 330 Hz.
                    plans.append({e.clip, t.name, e.name, 330 + 40 * (step++ % 12)});
                }
    for (const Channel &c : m_channels)
        plans.append({c.clip, c.name, QStringLiteral("直播中"), 300});
    for (const Tone &tone : m_tones)
        plans.append({tone.clip, QString(), QString(), tone.hertz});
    return plans;
}

void Catalogue::setPeerAddresses(const std::function<QString(const QString &clip)> &addressOf)
{
    // Only peer-to-peer sources are touched, and calling again overwrites the earlier addresses.
    for (Title &title : m_titles)
        for (Source &source : title.sources)
            if (source.peerToPeer)
                for (Episode &episode : source.episodes)
                    episode.peerAddress = addressOf(episode.clip);
}
