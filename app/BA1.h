#pragma once
#include "platform/Platform.h"

#include <QHash>
#include <QWidget>

class HistoryStore;
class PlayerControl;
class QStackedWidget;
class WebView;

// The main window: the portal, the player and the history lists.
class BA1 : public QWidget
{
    Q_OBJECT
public:
    BA1(const Platform &platform, HistoryStore &history, const QString &settingsPath, QWidget *parent = nullptr);

    // Web view "Web1".."Web6".
    WebView *web(int number) const { return m_web.value(number); }
    PlayerControl *player() const { return m_player; }

    // Shows a freshly written history page in its list view.
    void showHistoryPage(const QString &fileName, const QString &pagePath);

private:
    void buildWidgets();
    void load();

    Platform m_platform;
    HistoryStore &m_history;
    QString m_settingsPath;
    QHash<int, WebView *> m_web;
    PlayerControl *m_player = nullptr;
    QStackedWidget *m_main = nullptr;
    QStackedWidget *m_side = nullptr;
};
