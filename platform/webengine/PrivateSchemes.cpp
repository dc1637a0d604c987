/*
 * Registers the client's own URL schemes with the web engine as path-style schemes. The engine
 * refuses every request for them with RequestDenied, so pages can show such links while nothing
 * loads through them.
 */
#include "platform/webengine/PrivateSchemes.h"

#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

const QList<QByteArray> &PrivateSchemes::names()
{
    static const QList<QByteArray> schemes{"ozlavod", "razeri", "open", "delk"};
    return schemes;
}

void PrivateSchemes::registerWithEngine()
{
    for (const QByteArray &name : names()) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

bool PrivateSchemes::isPrivate(const QUrl &url)
{
    return names().contains(url.scheme().toLatin1());
}

void PrivateSchemeRefuser::requestStarted(QWebEngineUrlRequestJob *job)
{
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
}
