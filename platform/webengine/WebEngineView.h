#pragma once
#include "platform/WebView.h"

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

class PageBridge;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class SilentPage;

// A web view on Qt WebEngine. Links the page starts reach the before-navigate handler as
// text: private links with their attribute text from the injected page script, other
// navigations through the page's navigation filter.
class WebEngineView : public WebView
{
    Q_OBJECT
public:
    WebEngineView(const QString &name, QWebEngineProfile *profile, QWidget *parent);
    ~WebEngineView() override;

    QWidget *widget() override;
    void refresh() override;
    void goBack() override;
    void goForward() override;
    void copy() override;
    void paste() override;
    void setSilent(bool silent) override;
    QString currentUrl() const override;

protected:
    void load(const QString &url) override;

private:
    bool acceptNavigation(const QUrl &url, QWebEnginePage::NavigationType type);
    void onPrivateLinkClicked(const QString &href);
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onEngineContextMenu(const QPoint &pos);
    void injectScripts(const QString &name);
    QString textOf(const QUrl &url) const;
    void openAsWritten(const QString &text, const QUrl &target);

    QPointer<QWebEngineView> m_view;
    SilentPage *m_page;
    PageBridge *m_bridge;
    QString m_loadedText; // the address last given to load(), as the client wrote it
    QUrl m_loadedUrl;     // the same address as the engine sees it
    QUrl m_openedByScript; // an address load() opens through a page of its own, until it starts
    bool m_loading = false; // a page has begun and not yet ended loading
};
