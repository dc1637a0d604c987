/*
 * Builds the HTML for two pages of the user's portal area from a raw URL query string. Both pages
 * embed a table with the decoded "user" and "u_name" query values, escaped through Html, and show
 * placeholder text when either is empty. The home page also shows a visit count and a link to the
 * publish page that carries the same query. PortalPage wraps each body under its title.
 */
#include "site/PageFrame.h"
#include "site/Pages.h"
#include "site/QueryText.h"

namespace {

QString identityTable(const QByteArray &query)
{
    const QString id = DecodeQueryText(QueryValue(query, "user"));
    const QString name = DecodeQueryText(QueryValue(query, "u_name"));
    // The two-argument arg fills %1 and %2 in a single pass, so neither substituted value is
    // scanned again for markers.
    return QStringLiteral("<table class=\"facts\"><tr><td>安装编号</td><td id=\"installation\">%1</td></tr>"
                          "<tr><td>用户名</td><td id=\"user-name\">%2</td></tr></table>")
        .arg(id.isEmpty() ? QStringLiteral("（未知）") : Html(id),
             name.isEmpty() ? QStringLiteral("（未登录）") : Html(name));
}

} // namespace

QString UserHomePage(const QByteArray &query, int visits)
{
    const QString body = QStringLiteral("<main><h1>我的空间</h1>%1<p>这台电脑已访问本站 %2 次。</p>"
                                        "<p><a href=\"/book/fabu.asp?%3\">我的发布</a></p></main>")
                             .arg(identityTable(query))
                             .arg(visits)
                             .arg(Html(QString::fromLatin1(query)));
    return PortalPage(QStringLiteral("我的空间"), body);
}

QString PublishPage(const QByteArray &query)
{
    const QString body = QStringLiteral("<main><h1>我的发布</h1>%1<p>你还没有发布任何影片。</p></main>").arg(identityTable(query));
    return PortalPage(QStringLiteral("我的发布"), body);
}
