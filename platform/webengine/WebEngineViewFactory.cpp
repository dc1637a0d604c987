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

WebEngineViewFactory::WebEngineViewFactory(const QString &storageFolder)
    : m_storageFolder(storageFolder)
{
}

WebEngineViewFactory::~WebEngineViewFactory()
{
    delete m_profile;
}

QWebEngineProfile *WebEngineViewFactory::profile()
{
    if (m_profile)
        return m_profile;
    // Made only when a view needs it, so that a copy that just hands its command line
    // to the running one never opens the storage that copy is using.
    if (m_storageFolder.isEmpty()) {
        m_profile = new QWebEngineProfile;
    } else {
        m_profile = new QWebEngineProfile(QStringLiteral("zorbidud"));
        m_profile->setPersistentStoragePath(m_storageFolder);
        m_profile->setCachePath(m_storageFolder + QStringLiteral("/cache"));
    }
    auto *refuser = new PrivateSchemeRefuser(m_profile);
    for (const QByteArray &scheme : PrivateSchemes::names())
        m_profile->installUrlSchemeHandler(scheme, refuser);
    return m_profile;
}

WebView *WebEngineViewFactory::createWebView(const QString &name, QWidget *parent)
{
    return new WebEngineView(name, profile(), parent);
}
