/*
 * Builds the dark video pages: the web player for a decoded episode address and the looping
 * live-TV page for a channel's clip, plus the channel list and the player's idle page. videoPage
 * takes the heading and note as markup, so callers escape their own text, while it escapes the
 * video source itself.
 */
#include "site/PageFrame.h"
#include "site/Pages.h"
#include "site/PortalLinks.h"
#include "site/QueryText.h"

namespace {

bool isWebAddress(const QString &address)
{
    return address.startsWith(QStringLiteral("http://")) || address.startsWith(QStringLiteral("https://"));
}

QString videoPage(const QString &pageTitle, const QString &heading, const QString &source, bool loop, const QString &note = QString())
{
    const QString body = QStringLiteral("<main><h1>%1</h1><video src=\"%2\" controls autoplay%3></video>%4</main>")
                             .arg(heading, Html(source), loop ? QStringLiteral(" loop") : QString(), note);
    return PortalPage(pageTitle, body, false, QStringLiteral("dark"));
}

} // namespace

HttpResponse WebPlayerPage(const QByteArray &query)
{
    const QStringList fields = ParseWebPlayerQuery(query);
    if (fields.isEmpty())
        return ErrorPage(400, QStringLiteral("播放地址有误，无法播放。"));
    // Fields 1 to 3 hold the media address, the episode and the title in escaped form. Field 0,
    // the kind, is not used.
    const QString media = DecodeEscaped(fields[1].toLatin1());
    const QString episode = DecodeEscaped(fields[2].toLatin1());
    const QString title = DecodeEscaped(fields[3].toLatin1());
    if (!isWebAddress(media))
        return ErrorPage(400, QStringLiteral("这个片源不能在网页中播放。"));
    const QString heading = QStringLiteral("%1 <span class=\"meta\">%2</span>").arg(Html(title), Html(episode));
    // The page title passes unescaped here because PortalPage escapes it.
    return HttpResponse::html(200, videoPage(title + QStringLiteral(" - ") + episode, heading, media, false));
}

HttpResponse LiveTvPage(const Catalogue &catalogue, const QString &host, const QByteArray &query)
{
    const QByteArray number = QueryValue(query, "ch");
    // Without ch, channel 1 is shown. A value toInt cannot read becomes 0 and is looked up as 0.
    const Channel *channel = catalogue.channel(number.isEmpty() ? 1 : number.toInt());
    if (!channel)
        return ErrorPage(404, QStringLiteral("没有这个频道。"));
    const QString heading = QStringLiteral("%1 <span class=\"badge\">直播</span>").arg(Html(channel->name));
    const QString guide = QStringLiteral("<p class=\"meta\">节目单：19:00 佐比嘟新闻 · 19:30 天气预报 · 20:00 黄金剧场 · 22:00 深夜电影</p>");
    // The clip goes into the address unescaped, but videoPage escapes the whole source before it
    // enters the attribute. The clip loops.
    return HttpResponse::html(200, videoPage(channel->name, heading, QStringLiteral("http://%1/media/%2").arg(host, channel->clip), true, guide));
}

QString ChannelListPage(const Catalogue &catalogue, const QString &host)
{
    QString items;
    for (const Channel &channel : catalogue.channels())
        items += QStringLiteral("<li><a href=\"http://%1/ozlatv.htm?ch=%2\">%3</a> <span class=\"meta\">正在直播</span></li>")
                     .arg(Html(host)).arg(channel.number).arg(Html(channel.name));
    return PortalPage(QStringLiteral("电视直播 - 频道列表"),
                      QStringLiteral("<main><h1>频道列表</h1><ul class=\"playlist\">%1</ul></main>").arg(items), false);
}

QString IdlePlayerPage()
{
    return PortalPage(QStringLiteral("佐比嘟播放器"),
                      QStringLiteral("<main style=\"text-align:center;padding-top:18vh\">"
                                     "<div style=\"font-size:40px;color:#ffd866;letter-spacing:4px\">Zorbidud</div>"
                                     "<p>准备就绪 · 在左边选择一部影片开始播放</p></main>"),
                      false, QStringLiteral("dark"));
}
