/*
 * Builds the portal's fixed information pages: the music box from the catalogue's tones, and the
 * upgrade and download pages, which only show the published version given by the caller, escaped.
 */
#include "site/PageFrame.h"
#include "site/Pages.h"

// Each tone becomes a list item whose data-src points at its clip under /media/. The inline script
// plays an item on click and, when one ends, moves to the next with wrap-around: with three items,
// the end of the third picks (2+1)%3 = 0, and if none is marked, findIndex gives -1 and the first
// plays.
QString MusicPage(const Catalogue &catalogue)
{
    QString items;
    for (const Tone &tone : catalogue.tones())
        items += QStringLiteral("<li data-src=\"/media/%1\">♪ %2 <span class=\"meta\">%3 Hz</span></li>")
                     .arg(Html(tone.clip), Html(tone.name))
                     .arg(tone.hertz);
    // The first item is only loaded, not played, so nothing sounds until the user starts it.
    const QString body = QStringLiteral(
        "<main><h1>音乐盒</h1><audio id=\"player\" controls></audio><ul class=\"playlist\" id=\"list\">%1</ul></main>"
        "<script>(function(){var p=document.getElementById('player');"
        "var items=[].slice.call(document.querySelectorAll('#list li'));"
        "function pick(i){items.forEach(function(x){x.className='';});items[i].className='on';"
        "p.src=items[i].getAttribute('data-src');p.play();}"
        "items.forEach(function(li,i){li.addEventListener('click',function(){pick(i);});});"
        "p.addEventListener('ended',function(){var i=items.findIndex(function(x){return x.className=='on';});"
        "pick((i+1)%items.length);});"
        "if(items.length){items[0].className='on';p.src=items[0].getAttribute('data-src');}})();</script>")
                             .arg(items);
    // The music box hides a few pixels at the left of its view: the page keeps clear of them.
    return PortalPage(QStringLiteral("音乐盒"), body, false, QStringLiteral("music"));
}

QString SetupPage(const QString &publishedVersion)
{
    return PortalPage(QStringLiteral("软件升级"),
                      QStringLiteral("<main><h1>软件升级</h1><p>最新版本：<b id=\"version\">%1</b></p>"
                                     "<p><a href=\"/download/update.htm\">下载升级程序</a></p></main>")
                          .arg(Html(publishedVersion)));
}

QString PlayerDownloadPage()
{
    return PortalPage(QStringLiteral("播放器下载"),
                      QStringLiteral("<main><h1>播放器下载</h1><p>佐比嘟需要播放组件才能播放影片。"
                                     "在 Debian 上请安装 libmpv 后重新启动本软件。</p></main>"));
}

QString UpdateDownloadPage(const QString &publishedVersion)
{
    return PortalPage(QStringLiteral("升级程序下载"),
                      QStringLiteral("<main><h1>升级程序下载</h1><p>佐比嘟 %1 的升级包正在准备中，请稍后再来。</p></main>")
                          .arg(Html(publishedVersion)));
}
