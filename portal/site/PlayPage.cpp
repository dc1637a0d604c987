#include "site/PageFrame.h"
#include "site/Pages.h"
#include "site/PortalLinks.h"
#include "site/Posters.h"

namespace {

// What the play page does with its marker.
struct PlayPageMode
{
    // Stays -1 when the marker matches neither form, which leaves the page without a notice or a
    // highlight.
    int source = -1;                // 0-based source of the episode concerned
    int episode = 0;                // the episode playing (highlight) or to continue with (follow)
    bool follow = false;
};

// Here v is 1-based. Marker "0" highlights episode v1 of source v-1. A marker equal to v and v1+1
// written together follows on: v=2, v1=4 and marker "25" continue with episode 5 of source index
// 1. "11", which v=1, v1=0 would produce, never follows.
PlayPageMode modeOf(const PlayPageQuery &query)
{
    PlayPageMode mode;
    if (query.marker == u"0") {
        mode.source = query.v - 1;
        mode.episode = query.v1;
    } else if (query.marker != u"11" && query.marker == QString::number(query.v) + QString::number(query.v1 + 1)) {
        mode.source = query.v - 1;
        mode.episode = query.v1 + 1;
        mode.follow = true;
    }
    return mode;
}

QString episodeList(const Title &title, int source, const PlayPageMode &mode, const QString &host)
{
    const Source &s = title.sources.at(source);
    QString list;
    for (int n = 1; n <= s.episodes.size(); ++n) {
        const QString name = Html(s.episodes.at(n - 1).name);
        // Episodes past the title's available count are shown as plain text without a link.
        if (n > title.availableEpisodes()) {
            list += QStringLiteral("<span class=\"future\">%1 未更新</span>").arg(name);
            continue;
        }
        // Only highlight mode marks an episode, so a following page shows none as playing.
        const bool current = !mode.follow && mode.source == source && mode.episode == n;
        list += QStringLiteral("<a%1 href=\"%2\">%3</a>")
                    .arg(current ? QStringLiteral(" class=\"playing\"") : QString(),
                         Html(RazeriLink(title, source, n, EpisodeAddress(host, s, s.episodes.at(n - 1)))), name);
    }
    return QStringLiteral("<div class=\"source\">%1</div><div class=\"episodes\">%2</div>").arg(Html(s.label), list);
}

// The notice above the lists: what plays now, or the episode the page continues with by itself.
QString notice(const Title &title, const PlayPageMode &mode, const QString &host)
{
    // Covers the -1 of an unmatched marker as well as a source number beyond the list.
    if (mode.source < 0 || mode.source >= title.sources.size())
        return QString();
    const Source &s = title.sources.at(mode.source);
    if (!mode.follow) {
        if (mode.episode < 1 || mode.episode > s.episodes.size())
            return QString();
        return QStringLiteral("<div class=\"notice\">正在播放：%1</div>").arg(Html(s.episodes.at(mode.episode - 1).name));
    }
    // In follow mode, an episode beyond what is out reads as not yet released while an airing
    // series still plans it (e.g. episode 6 with 5 of 12 out). Otherwise it reads as the last
    // episode.
    if (mode.episode < 1 || mode.episode > title.availableEpisodes()) {
        const bool later = title.airing && mode.episode <= title.plannedEpisodes();
        return QStringLiteral("<div class=\"notice\">%1</div>")
            .arg(later ? QStringLiteral("下一集尚未更新，敬请期待。") : QStringLiteral("已经是最后一集了。"));
    }
    // The script clicks the link once the page has loaded, so the next episode starts without any
    // user action.
    const QString link = RazeriLink(title, mode.source, mode.episode, EpisodeAddress(host, s, s.episodes.at(mode.episode - 1)));
    return QStringLiteral("<div class=\"notice\">即将为你播放 <a id=\"follow\" href=\"%1\">%2</a> …</div>"
                          "<script>window.addEventListener('load',function(){"
                          "var a=document.getElementById('follow');if(a)a.click();});</script>")
        .arg(Html(link), Html(s.episodes.at(mode.episode - 1).name));
}

} // namespace

HttpResponse PlayPage(const Catalogue &catalogue, const QString &host, const QByteArray &query)
{
    const PlayPageQuery parsed = ParsePlayPageQuery(query);
    if (!parsed.valid)
        return ErrorPage(400, QStringLiteral("播放页地址有误。"));
    const Title *title = catalogue.title(parsed.id);
    if (!title)
        return ErrorPage(404, QStringLiteral("没有找到这部影片，它可能已经下架。"));

    const PlayPageMode mode = modeOf(parsed);
    QString lists;
    for (int source = 0; source < title->sources.size(); ++source)
        lists += episodeList(*title, source, mode, host);

    const QString body =
        QStringLiteral("<main><div class=\"detail\">%1<div><h1>%2%3</h1><table class=\"facts\">"
                       "<tr><td>类型</td><td>%4</td></tr><tr><td>年份</td><td>%5</td></tr></table><p>%6</p></div></div>"
                       "%7%8</main>")
            .arg(PosterSvg(*title), Html(title->name),
                 title->airing ? QStringLiteral("<span class=\"badge\">连载中</span>") : QString(), Html(title->genre),
                 Html(title->year), Html(title->blurb), notice(*title, mode, host), lists);
    return HttpResponse::html(200, PortalPage(title->name + QStringLiteral(" - 选集播放"), body, false));
}
