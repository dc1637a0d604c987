/*
 * Passes each navigation the engine asks about to the filter given at construction and, in silent
 * mode, drops the page's alert, confirm and prompt boxes instead of showing them.
 */
#include "platform/webengine/SilentPage.h"

SilentPage::SilentPage(QWebEngineProfile *profile, NavigationFilter filter, QObject *parent)
    : QWebEnginePage(profile, parent), m_filter(std::move(filter))
{
}

bool SilentPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool /*isMainFrame*/)
{
    // Sub-frame navigations go to the same filter as main-frame ones; a false answer makes the
    // engine drop the navigation.
    return m_filter(url, type);
}

void SilentPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    if (!m_silent)
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool SilentPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    // In silent mode the box is never shown and the page reads false, as if the user cancelled;
    // prompt also leaves result unwritten.
    return !m_silent && QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
}

bool SilentPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                                  const QString &defaultValue, QString *result)
{
    return !m_silent && QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
}
