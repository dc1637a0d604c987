#pragma once
#include <QObject>
#include <QString>

class Dialogs;
class PlayerControl;
class QMenu;
class QWidget;

// The menu of a right click on the video: the subtitle tracks and "off", the audio
// tracks, and loading a subtitle file picked by the user.
class TrackMenu : public QObject
{
    Q_OBJECT
public:
    TrackMenu(PlayerControl &player, Dialogs &dialogs, QObject *parent = nullptr);

    // The menu for the tracks the player has now; the caller shows it and owns it.
    QMenu *build(QWidget *parent);

    // The entries of the tracks menu and the filter of its subtitle file dialog.
    static QString SubtitlesTitle();
    static QString SubtitlesOff();
    static QString AudioTitle();
    static QString LoadSubtitle();
    static QString LoadSubtitleFilter();

protected:
    bool eventFilter(QObject *target, QEvent *event) override;

private:
    void loadSubtitle();

    PlayerControl &m_player;
    Dialogs &m_dialogs;
};
