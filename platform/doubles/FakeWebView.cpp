/*
 * Fake web views that record loads and other calls, plus a factory that keeps every view it made
 * so a test can find them by name.
 */
#include "platform/doubles/FakeWebView.h"

FakeWebView::FakeWebView(const QString &name, QWidget *parent)
    : WebView(parent), m_widget(new QWidget(parent))
{
    setObjectName(name);
    m_widget->setObjectName(name);
}

bool FakeWebView::clickLink(const QString &url)
{
    // When beforeNavigate returns true the navigation is cancelled, and nothing is added to loads.
    if (beforeNavigate(url))
        return true;
    load(url);
    return false;
}

WebView *FakeWebViewFactory::createWebView(const QString &name, QWidget *parent)
{
    auto *view = new FakeWebView(name, parent);
    m_views << view;
    return view;
}

FakeWebView *FakeWebViewFactory::view(const QString &name) const
{
    // The search runs from the end, so it returns the most recently made view when names repeat.
    for (auto it = m_views.crbegin(); it != m_views.crend(); ++it) {
        if ((*it)->objectName() == name)
            return *it;
    }
    return nullptr;
}

QStringList FakeWebViewFactory::names() const
{
    QStringList made;
    for (const FakeWebView *view : m_views)
        made << view->objectName();
    return made;
}
