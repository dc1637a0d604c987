#pragma once
#include <QObject>
#include <QString>
#include <functional>

class Dialogs;
class HistoryStore;
class MediaStart;
class TitleBar;
class TransportBar;
struct MainState;
struct MainWidgets;

// What each web view of the main window does with a navigation before it starts: the
// portal's private links start playback and open play pages, the history pages' links
// open and delete entries, and links reach the view that handles them.
class LinkRouter : public QObject
{
    Q_OBJECT
public:
    LinkRouter(MainWidgets &w, MainState &state, HistoryStore &history, TitleBar &titleBar, TransportBar &transport,
               MediaStart &start, Dialogs &dialogs, const QString &settingsPath, QObject *parent = nullptr);

    // Installs the routing on Web1..Web5.
    void install();
    // What makes sure the terminal runs before an episode plays; `readFolder` as QvodSupervision takes it.
    void setTerminalStart(std::function<void(bool readFolder)> start) { m_terminalStart = std::move(start); }

    // The routing of each view; true cancels the navigation.
    bool Web1_BeforeNavigate(const QString &url);
    bool Web2_BeforeNavigate(const QString &url);
    bool Web3_BeforeNavigate(const QString &url);
    bool Web4_BeforeNavigate(const QString &url);
    bool Web5_BeforeNavigate(const QString &url);

    // Plays the episode of a "razeri://" link and records it.
    void EpisodeStart(const QString &url);
    // Plays line n of the history list in view again, where it stopped.
    void HistoryOpen(const QString &url);
    // The end of an episode: the next one, its play page, or nothing.
    void EndOfEpisode();
    // True while the local list (date_f.dat) is the list in view.
    bool localListInView() const;

private:
    QString playPage(const QString &query) const;
    void forwardTo(int view, const QString &url);

    MainWidgets &w;
    MainState &m_state;
    HistoryStore &m_history;
    TitleBar &m_titleBar;
    TransportBar &m_transport;
    MediaStart &m_start;
    Dialogs &m_dialogs;
    QString m_settingsPath;
    std::function<void(bool)> m_terminalStart;
};
