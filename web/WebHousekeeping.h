#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QMenu;
struct MainState;
struct MainWidgets;

// The small hooks of every routed web view: silent pages, the client's own right-click
// menus (or none), and the error panel of the portal view with its retry.
class WebHousekeeping : public QObject
{
    Q_OBJECT
public:
    // `pageMenu` is the browser menu of the portal view, `historyMenu` the task-list menu;
    // `setMenuLink` keeps the history link the task-list menu acts on.
    WebHousekeeping(MainWidgets &w, MainState &state, QMenu *pageMenu, QMenu *historyMenu,
                    std::function<void(const QString &)> setMenuLink, QObject *parent = nullptr);

    // Connects the hooks of Web1..Web5 and the retry clicks.
    void install();

    // The portal view failed to load `url`: the error panel, for portal pages only.
    void Web1_NavigateError(const QString &url);
    // The portal view finished loading a page.
    void Web1_DownloadComplete();
    // A right click in view n on the link `href` ("" when none).
    void ContextMenu(int view, const QString &href, const QPoint &globalPos);
    // Loads the portal's retry page and shows the portal again.
    void Retry();

    static QString ErrorText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWidgets &w;
    MainState &m_state;
    QMenu *m_pageMenu;
    QMenu *m_historyMenu;
    std::function<void(const QString &)> m_setMenuLink;
};
