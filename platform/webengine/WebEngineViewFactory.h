#pragma once
#include "platform/WebView.h"

class QWebEngineProfile;

// Makes the client's web views on Qt WebEngine. All views share one private profile
// that keeps nothing on disk. The factory must outlive the views it made.
class WebEngineViewFactory : public WebViewFactory
{
public:
    // Prepares the engine; main() calls it before the application object exists.
    // Declares the private link schemes and, when running as root, switches the
    // engine's sandbox off (it refuses to start otherwise), saying so on stderr.
    static void prepareBeforeApplication();

    WebEngineViewFactory();
    ~WebEngineViewFactory() override;

    WebView *createWebView(const QString &name, QWidget *parent) override;

    // The profile of every view (tests watch its requests).
    QWebEngineProfile *profile() const { return m_profile; }

private:
    QWebEngineProfile *m_profile;
};
