/*
 * Handles the seven buttons under the video by index. bo_but_Click does each button's work and
 * bo_but_Hover swaps pictures and shows the tooltip balloon P1. setPicture records which picture
 * slot each button shows. The tooltips of buttons 0 and 2 double as their state (Play or Pause,
 * Mute or Unmute), and both click and hover read them. Stop saves the position to HistoryStore and
 * resets CurrentPosition in the shared MainState, while the stopping and fileChosen signals let
 * other parts react.
 */
#include "playback/TransportBar.h"

#include "shell/WindowTexts.h"
#include "core/EnableTimer.h"
#include "core/text/FileNameText.h"
#include "core/MainState.h"
#include "history/HistoryStore.h"
#include "platform/Dialogs.h"
#include "platform/PlayerControl.h"
#include "playback/VideoCover.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"

#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTimer>


QString TransportBar::OpenFileTitle()
{
    return tr("选择播放文件");
}

QString TransportBar::OpenFileFilter()
{
    return tr("影音文件|*.rm;*.rmvb;*.wmv;*.mp3;*wma;*mid;*wav;*mpg;*mp4|所有文件|*.*");
}

TransportBar::TransportBar(MainWidgets &widgets, MainState &state, HistoryStore &history, Dialogs &dialogs,
                           QMenu *shutdownMenu, QObject *parent)
    : QObject(parent), w(widgets), m_state(state), m_history(history), m_dialogs(dialogs), m_shutdownMenu(shutdownMenu)
{
}

void TransportBar::setPicture(int i, int slot)
{
    // The index is not checked: i must be 0..6 to fit m_slots and bo_but.
    m_slots[i] = slot;
    w.bo_but[i]->setImage(w.but[slot]);
}

QString TransportBar::openFileFolder() const
{
    // SourceKind 2 means ItemKey is a local path, as stop's SaveLocalPosition also uses it.
    // Otherwise the newest local history entry is used, and with none the dialog gets no folder.
    const QString playing = m_state.SourceKind == 2 ? m_state.ItemKey : QString();
    const QString recent = IsExistingFile(playing) ? playing : m_history.NewestLocalPath();
    return recent.isEmpty() ? QString() : QFileInfo(recent).absolutePath();
}

void TransportBar::setFullScreen(bool fullScreen)
{
    PlayerControl *player = w.player;
    // The video widget being a window of its own is taken as full screen, so a request for the
    // current state does nothing.
    if (fullScreen == player->widget()->isWindow())
        return;
    if (fullScreen)
        bo_but_Click(3);
    else
        player->setFullScreen(false);
}

void TransportBar::bo_but_Click(int i)
{
    // Any click hides the tooltip balloon.
    w.P1->hide();
    PlayerControl *player = w.player;
    PictureButton *button = w.bo_but[i];
    switch (i) {
    case 0:
        if (player->mediaUrl().isEmpty())
            return;
        if (button->toolTip() == WindowTexts::Pause()) {
            ShowVideo(w, false);
            player->pause();
            button->setToolTip(WindowTexts::Play());
            setPicture(0, 2);
            w.zhun->setText(tr("已暂停"));
        } else {
            // Clearing ResumeApplied lets the next Playing tick consider the resume seek once
            // more.
            m_state.ResumeApplied = 0;
            player->play();
            button->setToolTip(WindowTexts::Pause());
            setPicture(0, 1);
            w.zhun->setText(tr("正在播放"));
            // Stop halts Timer1, so play restarts it.
            EnableTimer(w.Timer1);
        }
        break;
    case 1:
        if (player->mediaUrl().isEmpty())
            return;
        // Emitted before the position is saved or the player stops.
        emit stopping();
        ShowVideo(w, false);
        // The position is saved only for a real item that has played, with ItemKey read as a
        // number for SourceKind 1 and as a path for 2; any other kind saves nothing.
        if (m_state.ItemKey != QStringLiteral("0") && m_state.CurrentPosition > 0) {
            if (m_state.SourceKind == 1)
                m_history.SaveNetworkPosition(m_state.ItemKey.toLongLong(), m_state.CurrentPosition);
            else if (m_state.SourceKind == 2)
                m_history.SaveLocalPosition(m_state.ItemKey, m_state.CurrentPosition);
        }
        // Timer1 stops before the player does, so no later tick records a position after the
        // reset.
        m_state.CurrentPosition = 0;
        w.Timer1->stop();
        player->stop();
        w.bo_but[0]->setToolTip(WindowTexts::Play());
        setPicture(0, 2);
        w.zhun->setText(tr("已停止"));
        break;
    case 2:
        if (button->toolTip() == WindowTexts::Mute()) {
            button->setToolTip(WindowTexts::Unmute());
            player->setMute(true);
            setPicture(2, 8);
        } else {
            button->setToolTip(WindowTexts::Mute());
            player->setMute(false);
            setPicture(2, 7);
        }
        break;
    case 3:
        // Outside Playing the click does nothing, picture included.
        if (player->playState() == PlayerControl::Playing) {
            setPicture(3, 11);
            player->setFullScreen(true);
        }
        break;
    case 4: {
        // Slot 0 is button 4's normal picture, so the hover picture goes before the modal dialog
        // opens.
        setPicture(4, 0);
        const QString path = m_dialogs.chooseOpenFile(OpenFileTitle(), OpenFileFilter(), openFileFolder());
        if (!path.isEmpty())
            emit fileChosen(path);
        break;
    }
    case 5:
        if (player->playState() == PlayerControl::Playing)
            player->showVideoAdjust(0);
        break;
    case 6:
        if (m_shutdownMenu)
            m_shutdownMenu->popup(QCursor::pos());
        break;
    default:
        break;
    }
}

void TransportBar::showBalloon(int i)
{
    const PictureButton *button = w.bo_but[i];
    w.bo_tip->setText(button->toolTip());
    w.bo_tip->adjustSize();
    w.bo_tip->move(3, 3);
    w.P1->resize(w.bo_tip->width() + 6, w.bo_tip->height() + 6);
    const QPoint buttonInWindow = button->mapTo(w.window, QPoint(0, 0));
    const bool compact = m_state.CompactMode == 1;
    // Centres the balloon 5 px (11 when compact) left of the button's right edge: a button at x
    // 100 that is 40 px wide, with a 60 px balloon, gives 105.
    const int left = buttonInWindow.x() + button->width() - (compact ? 11 : 5) - w.P1->width() / 2;
    const int top = w.window->height() - (compact ? 50 : 55);
    w.P1->move(left, top);
    w.P1->raise();
    w.P1->show();
}

void TransportBar::bo_but_Hover(int i, bool inside)
{
    // Indexed by button; the -1 entries for 0 and 2 are never read, since those buttons take their
    // own branches. Button 6 keeps its picture but still gets the balloon.
    static const int outside[6] = {-1, 3, -1, 11, 0, 14};
    static const int over[6] = {-1, 6, -1, 12, 13, 15};
    if (i == 0)
        setPicture(0, w.bo_but[0]->toolTip() == WindowTexts::Play() ? (inside ? 5 : 2) : (inside ? 4 : 1));
    else if (i == 2)
        setPicture(2, w.bo_but[2]->toolTip() == WindowTexts::Mute() ? (inside ? 9 : 7) : (inside ? 10 : 8));
    else if (i <= 5)
        setPicture(i, inside ? over[i] : outside[i]);
    if (inside)
        showBalloon(i);
    else
        w.P1->hide();
}
