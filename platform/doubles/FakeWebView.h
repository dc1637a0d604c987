#pragma once
#include "platform/WebView.h"

#include <QStringList>
#include <QWidget>

// A web view that loads nothing: it records what it was asked to do and lets a test
// play the page's part (a clicked link, a failed load, a context menu).
class FakeWebView : public WebView
{
    Q_OBJECT
public:
    FakeWebView(const QString &name, QWidget *parent);

    QWidget *widget() override { return m_widget; }
    void refresh() override { calls << "refresh"; }
    void goBack() override { calls << "back"; }
    void goForward() override { calls << "forward"; }
    void copy() override { calls << "copy"; }
    void paste() override { calls << "paste"; }
    void setSilent(bool silent) override { this->silent = silent; }
    QString currentUrl() const override { return loads.isEmpty() ? QString() : loads.last(); }

    // The page follows a link: the handler decides, as for a real click. True when cancelled.
    bool clickLink(const QString &url);

    QStringList loads;   // addresses actually loaded, in order
    QStringList calls;   // other operations, in order
    bool silent = false;

protected:
    void load(const QString &url) override { loads << url; }

private:
    QWidget *m_widget;
};

class FakeWebViewFactory : public WebViewFactory
{
public:
    WebView *createWebView(const QString &name, QWidget *parent) override;
    // The view made under this name (the last one when several were).
    FakeWebView *view(const QString &name) const;
    // The names of the views made so far, in the order they were made.
    QStringList names() const;

private:
    QList<FakeWebView *> m_views;
};
