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

    static inline const QString SubtitlesTitle = QStringLiteral("字幕");
    static inline const QString SubtitlesOff = QStringLiteral("关闭字幕");
    static inline const QString AudioTitle = QStringLiteral("音轨");
    static inline const QString LoadSubtitle = QStringLiteral("加载字幕…");
    static inline const QString LoadSubtitleFilter = QStringLiteral("字幕文件|*.srt;*.ass;*.ssa;*.vtt|所有文件|*.*");

protected:
    bool eventFilter(QObject *target, QEvent *event) override;

private:
    void loadSubtitle();

    PlayerControl &m_player;
    Dialogs &m_dialogs;
};
