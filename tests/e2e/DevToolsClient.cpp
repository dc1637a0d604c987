#include "DevToolsClient.h"

#include "PortalProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QWebSocket>
#include <QtTest>

DevToolsClient::Page DevToolsClient::findPage(const QString &view) const
{
    const QJsonArray targets =
        QJsonDocument::fromJson(FetchForTest(QStringLiteral("http://127.0.0.1:%1/json").arg(m_port))).array();
    for (const QJsonValue &target : targets) {
        const QJsonObject t = target.toObject();
        if (t.value("type").toString() != QLatin1String("page"))
            continue;
        const QString debugger = t.value("webSocketDebuggerUrl").toString();
        // Each page target costs one evaluate, which may wait up to 10 s when that page does not
        // answer.
        if (evaluate(debugger, QStringLiteral("window.zorbidudView")).toString() == view)
            return {debugger, t.value("url").toString()};
    }
    // An empty Page gives "" for both addresses, and evaluate on "" returns undefined at once.
    return {};
}

QString DevToolsClient::pageOfView(const QString &view) const
{
    return findPage(view).debuggerAddress;
}

QString DevToolsClient::addressOfView(const QString &view) const
{
    return findPage(view).address;
}

QJsonValue DevToolsClient::evaluate(const QString &page, const QString &expression) const
{
    if (page.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    QWebSocket socket;
    QJsonValue result(QJsonValue::Undefined);
    bool answered = false;
    QObject::connect(&socket, &QWebSocket::connected, &socket, [&] {
        const QJsonObject params{{"expression", expression}, {"returnByValue", true}};
        const QJsonObject call{{"id", 1}, {"method", "Runtime.evaluate"}, {"params", params}};
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(call).toJson(QJsonDocument::Compact)));
    });
    QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket, [&](const QString &message) {
        const QJsonObject reply = QJsonDocument::fromJson(message.toUtf8()).object();
        // Only the reply to call id 1 counts; event messages carry no id, read as 0, and are
        // skipped.
        if (reply.value("id").toInt() != 1)
            return;
        // Runtime.evaluate nests the value as result.result.value, and returnByValue makes it
        // plain JSON rather than an object handle.
        result = reply.value("result").toObject().value("result").toObject().value("value");
        answered = true;
    });
    // A refused or dropped socket also ends the wait, leaving result undefined.
    QObject::connect(&socket, &QWebSocket::disconnected, &socket, [&] { answered = true; });
    socket.open(QUrl(page));
    (void)QTest::qWaitFor([&] { return answered; }, 10000);
    return result;
}

QString ClickOnceScript(const QString &selector)
{
    // The selector becomes a one-element JSON array such as ["a.b"], and stripping the brackets
    // leaves "a.b", an escaped JavaScript string literal.
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{selector}).toJson(QJsonDocument::Compact));
    return QStringLiteral("(function(){var a=document.querySelector(%1); if(!a) return false;"
                          " if(!a.dataset.clickedByTest){a.dataset.clickedByTest='1'; a.click();} return true;})()")
        .arg(literal.mid(1).chopped(1));
}

bool DevToolsClient::click(const QString &view, const QString &selector) const
{
    return evaluate(pageOfView(view), ClickOnceScript(selector)).toBool();
}

std::function<bool()> DevToolsClient::clickOnce(const QString &view, const QString &selector) const
{
    // Each closure keeps its own clicked flag; once true, || skips click, so the page is never
    // asked again.
    return [this, view, selector, clicked = false]() mutable { return clicked = clicked || click(view, selector); };
}

int FreeLoopbackPort()
{
    QTcpServer probe;
    // Port 0 lets the system choose; the probe closes on return, so the port is only unused at
    // that moment.
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}
