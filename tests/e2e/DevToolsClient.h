#pragma once
#include <QJsonValue>
#include <QString>

#include <functional>

// A TCP port on the loopback address that nobody listens on now.
int FreeLoopbackPort();

// A page script that clicks the first element the CSS selector finds, once: the element
// remembers the click, so running it again never clicks twice. It returns whether the
// element is there.
QString ClickOnceScript(const QString &selector);

// Reaches the pages of a running client through the web engine's DevTools port, as an
// outside tool would: finds a view's page by the name the client gives it and runs
// script in it.
class DevToolsClient
{
public:
    explicit DevToolsClient(int port) : m_port(port) {}

    // The DevTools address of the page the named view ("Web1".."Web6") shows; "" when none.
    QString pageOfView(const QString &view) const;
    // The address that page shows; "" when the view has no page.
    QString addressOfView(const QString &view) const;
    // Runs `expression` in the page and returns its value; undefined on any failure.
    QJsonValue evaluate(const QString &page, const QString &expression) const;
    // Clicks the first element the CSS selector finds in the named view's page, once;
    // false when there is no such element yet.
    bool click(const QString &view, const QString &selector) const;
    // The same click as a condition to wait on: asked until it lands, then counted as done
    // (a wait checks its condition once more at its end, when the page may already be
    // leaving because of the click).
    std::function<bool()> clickOnce(const QString &view, const QString &selector) const;

private:
    struct Page {
        QString debuggerAddress;
        QString address;
    };
    Page findPage(const QString &view) const;

    int m_port;
};
