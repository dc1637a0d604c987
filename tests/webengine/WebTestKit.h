#pragma once
#include <QPoint>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWebEngineUrlRequestInterceptor>

class WebView;
class QWebEnginePage;

// Helpers to drive a real web view from a test.
namespace WebTestKit {
// The engine page behind a view.
QWebEnginePage *pageOf(WebView *view);
// Navigates the view and waits until the page has loaded; false on failure or time-out.
bool navigateAndWait(WebView *view, const QString &url);
// Moves the pointer over the view until the page sees it: from then on the page takes input.
bool waitForPointer(WebView *view, const QPoint &where);
// Runs script in the page's main frame and returns its value (invalid after a time-out).
QVariant evaluate(WebView *view, const QString &script);
}

// Lets the engine reach only loopback and remembers any address it tried beyond it.
class LoopbackOnly : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    QSet<QString> refused;
};
