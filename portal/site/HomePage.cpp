/*
 * Builds the home page from the catalogue. Each title becomes a card in either the series grid or
 * the films grid, and the live channels and a link to the user's space follow. All catalogue text
 * is escaped before it enters the markup, and the host taken from the request makes the absolute
 * links.
 */
#include "site/PageFrame.h"
#include "site/Pages.h"
#include "site/PortalLinks.h"
#include "site/Posters.h"

namespace {

// A title with at most one planned episode counts as a film. An airing one shows how many episodes
// are out, e.g. 5 released of 12 planned shows 5.
QString episodeSummary(const Title &title)
{
    if (title.plannedEpisodes() <= 1)
        return QStringLiteral("电影");
    if (title.airing)
        return QStringLiteral("更新至第%1集").arg(title.availableEpisodes());
    return QStringLiteral("全%1集").arg(title.plannedEpisodes());
}

QString card(const Title &title)
{
    const QString link = Html(OzlavodLink(title));
    return QStringLiteral("<div class=\"card\"><a href=\"%1\">%2</a><div class=\"info\">"
                          "<a class=\"name\" href=\"%1\">%3</a>%4"
                          "<div class=\"meta\">%5 · %6 · %7</div></div></div>\n")
        .arg(link, PosterSvg(title), Html(title.name),
             title.airing ? QStringLiteral("<span class=\"badge\">连载中</span>") : QString(),
             Html(title.genre), Html(title.year), episodeSummary(title));
}

} // namespace

QString HomePage(const Catalogue &catalogue, const QString &host, bool afterRetry)
{
    QString series, films;
    // More than one planned episode sends a card to the series grid, so a title without sources
    // plans 0 and lands among the films.
    for (const Title &title : catalogue.titles())
        (title.plannedEpisodes() > 1 ? series : films) += card(title);

    QString channels;
    for (const Channel &channel : catalogue.channels())
        channels += QStringLiteral("<a href=\"http://%1/ozlatv.htm?ch=%2\">📺 %3</a>\n")
                        .arg(Html(host)).arg(channel.number).arg(Html(channel.name));

    QString body = QStringLiteral("<main>");
    if (afterRetry)
        body += QStringLiteral("<div class=\"banner\">网络已恢复，欢迎回来！</div>");
    body += QStringLiteral("<h2>热播剧集</h2><div class=\"grid\">%1</div>"
                           "<h2>精选电影</h2><div class=\"grid\">%2</div>"
                           "<h2>电视直播</h2><div class=\"episodes\">%3</div>"
                           "<h2>我的空间</h2><p><a href=\"http://%4/book/index.asp?key=home\">进入我的空间</a>，"
                           "查看你的安装编号和账号。</p></main>"
                           "<footer>佐比嘟影视 · 演示站点 · 所有片源均为本机生成的测试画面</footer>")
                .arg(series, films, channels, Html(host));
    return PortalPage(QStringLiteral("佐比嘟影视 - 首页"), body);
}
