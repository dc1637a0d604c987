#include "platform/webengine/WebEngineViewFactory.h"

#include "platform/webengine/PrivateSchemes.h"
#include "platform/webengine/WebEngineView.h"

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <cstdio>
#include <unistd.h>

void WebEngineViewFactory::prepareBeforeApplication()
{
    PrivateSchemes::registerWithEngine();
    // The web views and the player's OpenGL widget live in one window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("zorbidud: running as root, the web engine's sandbox is switched off\n", stderr);
    }
}

WebEngineViewFactory::WebEngineViewFactory()
    : m_profile(new QWebEngineProfile)
{
    auto *refuser = new PrivateSchemeRefuser(m_profile);
    for (const QByteArray &scheme : PrivateSchemes::names())
        m_profile->installUrlSchemeHandler(scheme, refuser);
}

WebEngineViewFactory::~WebEngineViewFactory()
{
    delete m_profile;
}

WebView *WebEngineViewFactory::createWebView(const QString &name, QWidget *parent)
{
    return new WebEngineView(name, m_profile, parent);
}
