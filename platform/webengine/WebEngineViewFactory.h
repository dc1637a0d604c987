#pragma once
#include "platform/WebView.h"

#include <QString>

class QWebEngineProfile;

// Makes the client's web views on Qt WebEngine. All views share one profile; it keeps
// cookies, site storage and the page cache in the storage folder, or nothing on disk
// when no folder is given. The factory must outlive the views it made.
class WebEngineViewFactory : public WebViewFactory
{
public:
    // Prepares the engine; main() calls it before the application object exists.
    // Declares the private link schemes and, when running as root, switches the
    // engine's sandbox off (it refuses to start otherwise), saying so on stderr.
    static void prepareBeforeApplication();

    explicit WebEngineViewFactory(const QString &storageFolder = QString());
    ~WebEngineViewFactory() override;

    WebView *createWebView(const QString &name, QWidget *parent) override;

    // The profile of every view, made on first use (tests watch its requests).
    QWebEngineProfile *profile();

private:
    QString m_storageFolder;
    QWebEngineProfile *m_profile = nullptr;
};
