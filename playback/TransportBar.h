#pragma once
#include <QObject>
#include <QString>

class Dialogs;
class HistoryStore;
class QMenu;
struct MainState;
struct MainWidgets;

// The seven buttons under the video: play/pause, stop, mute, full screen, open file,
// video adjustment and the shutdown menu, with their pictures and tooltip balloon.
class TransportBar : public QObject
{
    Q_OBJECT
public:
    TransportBar(MainWidgets &w, MainState &state, HistoryStore &history, Dialogs &dialogs, QMenu *shutdownMenu,
                 QObject *parent = nullptr);

    // The click of button i (0..6); other parts run 0 (play/pause) and 1 (stop) too.
    void bo_but_Click(int i);
    // Puts the video in full screen as button 3 does (only while a media plays), or back in the window.
    void setFullScreen(bool fullScreen);
    // The pointer moved over button i or left it.
    void bo_but_Hover(int i, bool inside);
    // Shows picture `slot` of the transport pictures on button i.
    void setPicture(int i, int slot);
    // The picture slot button i shows now.
    int picture(int i) const { return m_slots[i]; }

signals:
    // The stop command runs: whatever was pending for the item that played must go.
    void stopping();
    // The user chose a local file to play in the open-file dialog.
    void fileChosen(const QString &path);

public:
    // The title and the filter of the open-file dialog.
    static QString OpenFileTitle();
    static QString OpenFileFilter();

private:
    // Where the open-file dialog starts: the folder of the local file playing, else of the
    // file opened last.
    QString openFileFolder() const;
    void showBalloon(int i);

    MainWidgets &w;
    MainState &m_state;
    HistoryStore &m_history;
    Dialogs &m_dialogs;
    QMenu *m_shutdownMenu;
    int m_slots[7] = {2, 3, 7, 11, 0, 14, 17};
};
