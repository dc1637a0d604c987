/*
 * Renders an escaped message inside the framed portal page, with a link home, as an HTML response
 * carrying the given status.
 */
#include "site/PageFrame.h"
#include "site/Pages.h"

HttpResponse ErrorPage(int status, const QString &message)
{
    return HttpResponse::html(status, PortalPage(QStringLiteral("出错了"),
                                                 QStringLiteral("<main><h1>出错了</h1><p>%1</p>"
                                                                "<p><a href=\"/?31\">返回首页</a></p></main>")
                                                     .arg(Html(message))));
}
