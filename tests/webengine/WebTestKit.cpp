#include "WebTestKit.h"

#include "platform/WebView.h"

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

QWebEnginePage *WebTestKit::pageOf(WebView *view)
{
    // Precondition: the view's widget is a QWebEngineView.
    return qobject_cast<QWebEngineView *>(view->widget())->page();
}

bool WebTestKit::navigateAndWait(WebView *view, const QString &url)
{
    // The spy exists before navigate() is called, so a load that finishes at once is still caught;
    // loadFinished's argument tells whether it succeeded.
    QSignalSpy loaded(pageOf(view), &QWebEnginePage::loadFinished);
    view->navigate(url);
    return loaded.wait(20000) && loaded.last().at(0).toBool();
}

QVariant WebTestKit::evaluate(WebView *view, const QString &script)
{
    QVariant result;
    bool done = false;
    pageOf(view)->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    // A page that is replaced meanwhile never answers; callers that wait in a loop try again.
    return QTest::qWaitFor([&] { return done; }, 10000) ? result : QVariant();
}

bool WebTestKit::waitForPointer(WebView *view, const QPoint &where)
{
    // The flag turns true only once the page receives a pointer move, which shows that it takes
    // input.
    evaluate(view, "window.pointerSeen = false;"
                   "addEventListener('mousemove', function () { window.pointerSeen = true; })");
    QWidget *input = view->widget()->focusProxy();
    QWidget *window = view->widget()->window();
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // A loaded machine can take a while before the page sees the first pointer move.
    for (int attempt = 0; input && attempt < 300; ++attempt) {
        // Shifting x by one pixel on every other attempt makes each move differ from the last one,
        // so every attempt is a real move.
        QTest::mouseMove(input, where + QPoint(attempt % 2, 0));
        if (evaluate(view, "window.pointerSeen").toBool())
            return true;
        QTest::qWait(50);
    }
    return false;
}

void LoopbackOnly::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    const bool remote = (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
                         || url.scheme() == QLatin1String("ws") || url.scheme() == QLatin1String("wss"))
        && url.host() != QLatin1String("127.0.0.1");
    if (remote) {
        refused.insert(url.toString());
        info.block(true);
    }
}
