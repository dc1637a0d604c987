#pragma once
#include "platform/TerminalLink.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

class Dialogs;
class PlayerEngine;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

// The settings window's downloads page: where downloads go (the player engine's download
// folder, which the terminal saves new media in too), the terminal's upload and download
// limits, whether complete media are seeded, hardware decoding, and the list of the media
// the terminal holds, each with its progress, peers and rates and a button that deletes it
// after asking. What is applied reaches the player and the running terminal at once.
class DownloadsPage : public QWidget
{
    Q_OBJECT
public:
    DownloadsPage(const QString &settingsPath, TerminalLink &terminal, PlayerEngine &player, Dialogs &dialogs,
                  QWidget *parent = nullptr);

    // Shows the options config.ini holds.
    void load();
    // Stores the options and hands them to the player and the running terminal.
    void apply();
    // Asks the terminal what it holds and shows it (one question at a time).
    void refreshList();
    // Deletes the media of the list's row `row` with its file, once the user agrees.
    void removeRow(int row);

    QTableWidget *list() const { return m_list; }
    QLabel *note() const { return m_note; }

    // How often the list follows the terminal while the page is shown.
    static constexpr int RefreshMs = 1000;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    void chooseFolder();
    void showFiles(const QList<TerminalFile> &files, bool answered);
    // The folder typed in, or "" with the reason in the note when it cannot take downloads.
    QString usableFolder();
    void setNote(const QString &text, bool trouble);

    QString m_settingsPath;
    TerminalLink &m_terminal;
    PlayerEngine &m_player;
    Dialogs &m_dialogs;
    QLineEdit *m_folder = nullptr;
    QSpinBox *m_maxDownload = nullptr;
    QSpinBox *m_maxUpload = nullptr;
    QCheckBox *m_seed = nullptr;
    QCheckBox *m_hardwareDecoding = nullptr;
    QTableWidget *m_list = nullptr;
    QLabel *m_note = nullptr;
    QTimer m_refresh;
    bool m_asking = false;
    QList<TerminalFile> m_shown;   // the media of the list's rows, in order
};
