/*
 * Turns the bytes of a history file into the HTML page the history view shows. HistoryPageText
 * walks the file's lines and takes the title field of each entry: field 0 in the local list, field
 * 1 in the network list. It shortens the title for display, and row() wraps it into a table row
 * whose links carry the entry's line number. The rows replace the "<vod>" marker in PageHead, and
 * the pieces of PageTail with their script follow.
 */
#include "history/HistoryPage.h"

#include "core/text/DisplayWidth.h"
#include "core/history/HistoryLines.h"
#include "core/text/EscapeText.h"

#include <QStringList>

namespace {

// Display columns a row's visible title is cut to; the full title stays in the link's tooltip.
constexpr int RowTitleColumns = 18;

const char PageHead[] =
    "<html><head><title></title><style type=\"text/css\">*{margin:0;padding:0;border:0px;}"
    "body{overflow:auto;backgrond:#ffffff;}a:link,a:visited,a:active,a:hover{color:#020202;"
    "text-decoration:none;display:block}td{padding:3px 2px 3px 2px;font-size:12px; border-bottom:1PX solid #CCC;}"
    "td img{width:11px;height:11px;}</style></head><body oncontextmenu=\"return false\" "
    "ondragstart=\"return false\"><table id=\"v1\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" "
    "border=\"0\"><vod></table>";

// Each piece is appended with "\r\n" after it; the script colours odd and even rows and highlights
// the row under the mouse, keeping the row's old colour in the "vd" element meanwhile.
const char *const PageTail[] = {
    "<div style=\"dispaly:none\" id=\"vd\"></div>",
    "<script type=\"text/javascript\">",
    "var obj=document.getElementById(\"v1\");",
    "var ob1=document.getElementById(\"vd\");",
    "for(var i=0;i<obj.rows.length;i++){",
    "obj.rows[i].onmouseover=function(){ob1.style.background=this.style.backgroundColor;"
    "this.style.background=\"#D6EEAF\";}",
    "obj.rows[i].onmouseout=function(){this.style.background=ob1.style.background;}",
    "if(obj.rows[i].rowIndex%2==1){obj.rows[i].style.backgroundColor=\"#eeeeee\";}"
    "else{obj.rows[i].style.backgroundColor=\"#ffffff\";}}",
    "</script></body></html>",
};

const char EmptyListRow[] = "<tr><td colspan=2 align=center>暂无观看记录</td></tr>";

// Titles come from the portal; they are quoted and escaped so that no title can
// add markup or script to a local page.
QString row(int lineNumber, const QString &title, const QString &shortTitle)
{
    const QString n = QString::number(lineNumber);
    return QStringLiteral("<tr><td align=left width=96%><a title=\"") + title.toHtmlEscaped()
        + QStringLiteral("\" href=open://") + n + QStringLiteral(">\u00B7") + shortTitle.toHtmlEscaped()
        + QStringLiteral("</a></td><td width=3%><a href=delk://") + n
        + QStringLiteral("><img src=\"i.gif\" alt=\"删除\"></a></td></tr>");
}

} // namespace

QByteArray HistoryPageText(const QByteArray &historyContent, bool localList)
{
    QString rows;
    const QList<QByteArray> lines = HistoryLines::split(historyContent);
    for (int i = 0; i < lines.size(); ++i) {
        if (!HistoryLines::isEntry(lines[i]))
            continue;
        const QString title = UnescapeText(QString::fromUtf8(HistoryLines::field(lines[i], localList ? 0 : 1)));
        const QString shortTitle = FitDisplayWidth(title, RowTitleColumns);
        // A title that is empty after fitting gives no row, but the lines after it keep their
        // numbers.
        if (shortTitle.isEmpty())
            continue;
        rows += row(i + 1, title, shortTitle);
    }
    if (rows.isEmpty())
        rows = QString::fromUtf8(EmptyListRow);

    QString page = QString::fromUtf8(PageHead).replace(QStringLiteral("<vod>"), rows);
    for (const char *piece : PageTail)
        page += QString::fromUtf8(piece) + QStringLiteral("\r\n");
    page += QStringLiteral("\r\n");
    return page.toUtf8();
}
