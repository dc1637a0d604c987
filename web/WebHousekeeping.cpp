/*
 * Adds the per-view hooks as each web view is made. Downloads switch the view to silent, right
 * clicks go to ContextMenu, and in view 1 finished loads and load errors drive the error panel.
 * The shared MainState flag PortalErrorShown, which only Web1_NavigateError sets here, makes later
 * finished loads leave the panels alone. Mouse releases on jia or webe reach eventFilter, which
 * calls Retry.
 */
#include "web/WebHousekeeping.h"

#include "core/MainState.h"
#include "core/addresses/ServiceAddresses.h"
#include "platform/WebView.h"
#include "shell/MainWidgets.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>

QString WebHousekeeping::ErrorText()
{
    return tr("Error！出错了\r\n\r\n1.请检查你的网络连接\r\n2.软件网络出现了故障\r\n3.请点此尝试重新连接\r\n"
              "4.请尝试重新启动软件\r\n");
}

WebHousekeeping::WebHousekeeping(MainWidgets &widgets, MainState &state, QMenu *pageMenu, QMenu *historyMenu,
                                 std::function<void(const QString &)> setMenuLink, QObject *parent)
    : QObject(parent), w(widgets), m_state(state), m_pageMenu(pageMenu), m_historyMenu(historyMenu),
      m_setMenuLink(std::move(setMenuLink))
{
}

void WebHousekeeping::install()
{
    w.web.whenMade([this](int view, WebView *web) {
        // The view itself is the connection's context, so the connection ends when the view is
        // destroyed.
        connect(web, &WebView::downloadBegin, web, [web] { web->setSilent(true); });
        connect(web, &WebView::contextMenuRequested, this,
                [this, view](const QString &href, const QPoint &pos) { ContextMenu(view, href, pos); });
        if (view == 1) {
            connect(web, &WebView::downloadComplete, this, &WebHousekeeping::Web1_DownloadComplete);
            connect(web, &WebView::navigateError, this, &WebHousekeeping::Web1_NavigateError);
        }
    });
    w.jia->installEventFilter(this);
    w.webe->installEventFilter(this);
}

void WebHousekeeping::Web1_DownloadComplete()
{
    // Once an error panel has been shown, finished loads change nothing here.
    if (m_state.PortalErrorShown == 1)
        return;
    // A portal page that finishes while the player is in front must not cover the player.
    if (m_state.PlaybackTab == 0)
        w.Pic1->show();
    w.wait->hide();
}

void WebHousekeeping::Web1_NavigateError(const QString &url)
{
    // Failures of pages outside the portal are ignored and leave the portal picture as it was.
    if (!url.contains(ServiceBaseUrl()))
        return;
    w.Pic1->hide();
    w.wait->show();
    // With the player in front the panel waits under it, for the channel tab to bring it up:
    // over the player it would hide the status strip and the buttons.
    if (m_state.PlaybackTab == 1)
        w.wait->lower();
    else
        w.wait->raise();
    w.webe->setText(ErrorText());
    w.webe->adjustSize();
    m_state.PortalErrorShown = 1;
}

void WebHousekeeping::Retry()
{
    w.web[1]->navigate(ServiceBaseUrl() + QStringLiteral("?30"));
    w.Pic1->show();
    w.wait->hide();
}

void WebHousekeeping::ContextMenu(int view, const QString &href, const QPoint &globalPos)
{
    if (view == 1) {
        m_pageMenu->popup(globalPos);
    } else if ((view == 3 || view == 5) && href.contains(QStringLiteral("open://"))) {
        m_setMenuLink(href);
        m_historyMenu->popup(globalPos);
    }
}

bool WebHousekeeping::eventFilter(QObject *watched, QEvent *event)
{
    // A release on either widget retries. Returning false still lets the widget receive the event.
    if (event->type() == QEvent::MouseButtonRelease && (watched == w.jia || watched == w.webe))
        Retry();
    return false;
}
