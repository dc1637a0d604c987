#pragma once
#include "history/DownloadFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Desktop;
class Dialogs;
class HistoryStore;
class TerminalLink;
class QMenu;
class TitleBar;
struct MainState;
struct MainWidgets;

// The commands below the history lists and in the task-list menu: clearing a list,
// opening the download folder, playing or deleting the entry under the menu, and
// deleting the files a network entry left in the download folders.
//
// On this system "QvodPlayer.xml" lives in the player engine's folder (DownloadPlaces) and
// names the download folder, which the player's http cache and the terminal share. Files
// the terminal holds are dropped from it before they are deleted, so that it never writes
// them again. Folders open in the user's file manager through the desktop, never through a shell.
class HistoryCommands : public QObject
{
    Q_OBJECT
public:
    using Balloon = std::function<void(const QString &text)>;

    HistoryCommands(MainWidgets &w, MainState &state, HistoryStore &history, TitleBar &titleBar, Dialogs &dialogs,
                    Desktop &desktop, TerminalLink &terminal, Balloon balloon, QMenu *listToolsMenu,
                    const DownloadPlaces &places = DownloadPlaces::standard(), QObject *parent = nullptr);

    // The clear-list button: empties the local list after a question, or opens the list tools menu.
    void qk_Click();
    // "删除任务列表": empties the network list after a question.
    void qk_xl();
    // "管理下载文件": opens the download folder in the file manager when it holds files.
    void qk_xw();
    // "播放选定": plays the entry the task-list menu was opened on.
    void CCC_Click();
    // "删除任务": deletes the entry the task-list menu was opened on.
    void ddd_Click();
    // "删除已下载文件": deletes the entry's downloaded files after a question per folder, then the entry.
    void eee_Click();

    // The question asked before downloaded files are deleted: the folder, then the files' names.
    static QString DeleteFilesQuestion(const QString &folder, const QStringList &names);


private:
    bool localListInView() const;
    bool clearList(const QString &fileName);
    std::optional<QString> engineDownloadFolder();
    void deleteDownloadedFiles(const QString &prefix);
    bool askToDelete(const QString &folder, const QStringList &names);
    void dropFromTerminal(const QString &folder, const QStringList &names);
    void forwardMenuLink(const QString &scheme);

    MainWidgets &w;
    MainState &m_state;
    HistoryStore &m_history;
    TitleBar &m_titleBar;
    Dialogs &m_dialogs;
    Desktop &m_desktop;
    TerminalLink &m_terminal;
    Balloon m_balloon;
    QMenu *m_listTools;
    DownloadPlaces m_places;
};
