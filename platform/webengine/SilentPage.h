#pragma once
#include <QWebEnginePage>
#include <functional>

// A page that asks its owner about every navigation and that can be told to show
// no dialog boxes of its own (alert, confirm, prompt).
class SilentPage : public QWebEnginePage
{
    Q_OBJECT
public:
    // Answers whether the engine may go on with a navigation.
    using NavigationFilter = std::function<bool(const QUrl &url, NavigationType type)>;

    SilentPage(QWebEngineProfile *profile, NavigationFilter filter, QObject *parent);

    // Silent mode on or off.
    void setSilent(bool silent) { m_silent = silent; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;

private:
    NavigationFilter m_filter;
    bool m_silent = false;
};
