#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

// One embedded web view. Addresses are always raw text, never QUrl: the private
// link forms ("razeri://qvod&&&…/", "%u5927") must reach the client exactly as written.
class WebView : public QObject
{
    Q_OBJECT
public:
    // Sees every navigation before it starts; returning true cancels it.
    using BeforeNavigate = std::function<bool(const QString &url)>;

    using QObject::QObject;
    ~WebView() override = default;

    // The widget to place in a window.
    virtual QWidget *widget() = 0;

    // Installs the before-navigate handler (one per view).
    void setBeforeNavigate(BeforeNavigate handler) { m_beforeNavigate = std::move(handler); }

    // Opens an address (http page, local file path, "about:blank" or a private link);
    // the before-navigate handler sees the raw text first and may cancel.
    void navigate(const QString &url)
    {
        if (!beforeNavigate(url))
            load(url);
    }

    // Reloads the current page.
    virtual void refresh() = 0;
    // Moves back one page in the view's own history (nothing when there is none).
    virtual void goBack() = 0;
    // Moves forward one page in the view's own history (nothing when there is none).
    virtual void goForward() = 0;
    // Copies the page's selection to the clipboard.
    virtual void copy() = 0;
    // Pastes the clipboard into the page's focused field.
    virtual void paste() = 0;
    // Silent mode: the engine shows no dialog boxes of its own.
    virtual void setSilent(bool silent) = 0;
    // The address the view shows now, as text.
    virtual QString currentUrl() const = 0;

signals:
    // The view started loading a page.
    void downloadBegin();
    // The view finished loading a page (successfully or not).
    void downloadComplete();
    // A page failed to load; a cancelled navigation is not an error.
    void navigateError(const QString &url);
    // The user asked for a context menu; href is the link under the pointer ("" when none).
    // The engine's own menu never appears.
    void contextMenuRequested(const QString &href, const QPoint &globalPos);

protected:
    // Runs the handler on a navigation the engine or the page starts; true means cancelled.
    bool beforeNavigate(const QString &url) { return m_beforeNavigate && m_beforeNavigate(url); }
    // Starts loading an address that the handler let through.
    virtual void load(const QString &url) = 0;

private:
    BeforeNavigate m_beforeNavigate;
};

// Makes the web views of a window.
class WebViewFactory
{
public:
    virtual ~WebViewFactory() = default;
    // A new view whose name (e.g. "Web1") identifies it, also to tests that look at its pages.
    virtual WebView *createWebView(const QString &name, QWidget *parent) = 0;
};
