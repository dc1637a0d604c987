/*
 * Supplies the frame every portal page shares: an inline style sheet, the escaping helper and the
 * site icon. PortalPage puts the escaped title and the whole style sheet into each page's head, so
 * pages need no separate CSS request. Page bodies are inserted as given, so callers escape their
 * own text with Html.
 */
#include "site/PageFrame.h"

namespace {

// The classes here are the ones the page builders emit: card and grid for the home page, episodes
// with playing and future for episode lists, notice for the play page, dark for the video and idle
// pages, and music for the music box's left inset. The final block narrows spacing and fonts for
// views up to 520 pixels wide.
const char *const StyleSheet = R"CSS(
*{box-sizing:border-box}
body{margin:0;font:14px/1.6 "WenQuanYi Micro Hei","Noto Sans CJK SC","Droid Sans Fallback",sans-serif;background:#f3f4f7;color:#23262e}
a{color:#1f6fd1;text-decoration:none}
a:hover{text-decoration:underline}
header.top{display:flex;align-items:center;gap:24px;padding:10px 24px;background:linear-gradient(90deg,#142a4d,#1f4f8a);color:#fff}
header.top .logo{font-size:20px;font-weight:bold;letter-spacing:2px;color:#ffd866}
header.top nav a{color:#e6eefc;margin-right:16px}
main{max-width:1100px;margin:0 auto;padding:16px 24px}
h1{font-size:22px;margin:8px 0 12px}
h2{font-size:17px;margin:22px 0 10px;padding-left:8px;border-left:4px solid #1f6fd1}
.banner{background:#e8f5e9;border:1px solid #b7dfba;padding:8px 12px;border-radius:6px;margin-bottom:10px}
.notice{background:#fff6dc;border:1px solid #f0d98a;padding:8px 12px;border-radius:6px;margin:10px 0}
.grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(170px,1fr));gap:16px}
.card{background:#fff;border-radius:8px;overflow:hidden;box-shadow:0 1px 4px rgba(0,0,0,.12)}
.card svg{display:block;width:100%;height:auto}
.card .info{padding:8px 10px}
.card .name{font-weight:bold;display:block;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.meta{color:#6a7080;font-size:12px}
.badge{display:inline-block;font-size:11px;padding:0 6px;border-radius:8px;background:#e53950;color:#fff;margin-left:4px}
.detail{display:flex;gap:16px;align-items:flex-start}
.detail svg{width:140px;flex:none;border-radius:6px}
.episodes{display:flex;flex-wrap:wrap;gap:8px;margin:6px 0 14px}
.episodes a,.episodes span{display:inline-block;min-width:64px;text-align:center;padding:4px 8px;border-radius:4px;background:#fff;border:1px solid #cfd6e4}
.episodes a.playing{background:#1f6fd1;color:#fff;border-color:#1f6fd1}
.episodes span.future{color:#9aa1b0;background:#eef0f4}
.source{font-weight:bold;margin-top:8px}
table.facts td{padding:2px 12px 2px 0}
footer{color:#8a90a0;font-size:12px;text-align:center;padding:24px}
body.dark{background:#0d1117;color:#e6e6e6}
body.dark main{max-width:none;padding:8px}
video{width:100%;max-height:80vh;background:#000;border-radius:6px}
.playlist li{cursor:pointer;padding:6px 8px;border-bottom:1px solid #e4e7ee;list-style:none}
.playlist li.on{background:#e3eefc}
audio,video,img,svg{max-width:100%}
audio{width:100%}
body.music main{padding-left:14px}
@media (max-width:520px){
main{padding:8px 6px}
header.top{flex-wrap:wrap;gap:6px;padding:6px 8px}
header.top nav a{margin-right:8px}
h1{font-size:16px;margin:4px 0 8px;overflow-wrap:break-word}
h2{font-size:14px;margin:12px 0 6px}
.detail{flex-direction:column;gap:6px}
.detail svg{width:96px}
.notice{padding:4px 6px;word-break:keep-all}
.episodes{gap:4px}
.episodes a,.episodes span{min-width:0;padding:2px 6px}
table.facts td{padding:1px 4px 1px 0}
li,td{word-break:keep-all;overflow-wrap:normal}
.playlist{padding:0;margin:0}
.playlist li{white-space:nowrap;overflow:hidden;text-overflow:ellipsis;padding:4px 2px}
}
)CSS";

} // namespace

// Served as both /favicon.svg and /favicon.ico with type image/svg+xml.
QByteArray PortalIcon()
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32 32\"><rect width=\"32\" height=\"32\" rx=\"7\" fill=\"#1f4f8a\"/>"
           "<path d=\"M12 9l12 7-12 7z\" fill=\"#ffd866\"/></svg>";
}

// QString::toHtmlEscaped replaces <, >, & and double quotes. The result therefore fits element
// content and double-quoted attributes, but not single-quoted ones.
QString Html(const QString &text)
{
    return text.toHtmlEscaped();
}

QString PortalPage(const QString &title, const QString &body, bool withHeader, const QString &bodyClass)
{
    // The three values are filled in one arg call, so a '%1' inside the title or the style sheet
    // is not substituted again. bodyClass is written into the attribute as given.
    QString page = QStringLiteral("<!doctype html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                                  "<meta name=\"viewport\" content=\"width=device-width\">"
                                  "<link rel=\"icon\" href=\"/favicon.svg\" type=\"image/svg+xml\">"
                                  "<title>%1</title><style>%2</style></head>\n<body%3>\n")
                       .arg(Html(title), QString::fromUtf8(StyleSheet),
                            bodyClass.isEmpty() ? QString() : QStringLiteral(" class=\"%1\"").arg(bodyClass));
    // When withHeader is false, as for the play, player and channel pages, the navigation bar is
    // left out.
    if (withHeader)
        page += QStringLiteral("<header class=\"top\"><span class=\"logo\">佐比嘟影视</span><nav>"
                               "<a href=\"/?31\">首页</a><a href=\"/list/tvlist.html\">电视直播</a>"
                               "<a href=\"/js/music.html\">音乐盒</a><a href=\"/setup.asp\">软件升级</a></nav></header>\n");
    page += body;
    page += QStringLiteral("\n</body></html>\n");
    return page;
}
