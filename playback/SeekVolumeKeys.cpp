/*
 * Turns mouse actions on the seek and volume tracks, wheel turns over the video, and the player's
 * keys into player calls, moving the thumbs to match. One event filter, on the track widgets and
 * the video, routes presses, releases and moves to handlers named after each widget; seek handlers
 * move the thumb first and seek from its place on release. Positions map linearly: seek range is
 * track width minus thumb width, volume 0 to 100 over the volume track's free width. keyPressed
 * serves both KeyPreview's codes and the wheel, and re-enables Timer1 after every key.
 */
#include "playback/SeekVolumeKeys.h"

#include "shell/WindowTexts.h"
#include "core/EnableTimer.h"
#include "core/MainState.h"
#include "platform/PlayerControl.h"
#include "playback/PlayTime.h"
#include "playback/Screenshot.h"
#include "playback/StatusText.h"
#include "playback/StatusMonitor.h"
#include "playback/TransportBar.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

SeekVolumeKeys::SeekVolumeKeys(MainWidgets &widgets, MainState &state, TransportBar &transport,
                               StatusMonitor &monitor, QObject *parent)
    : QObject(parent), w(widgets), m_state(state), m_transport(transport), m_monitor(monitor)
{
    for (QWidget *widget : {w.gunt, w.gunt1, static_cast<QWidget *>(w.huan), w.yin, w.bo_v, static_cast<QWidget *>(w.bo_y)})
        widget->installEventFilter(this);
    // The video is watched only if the player exists at construction.
    if (w.player)
        w.player->widget()->installEventFilter(this);
}

// Free travel of the seek thumb: a 613-pixel track with a 13-pixel thumb gives 600.
int SeekVolumeKeys::seekRange() const
{
    return w.gunt->width() - w.gunt1->width();
}

int SeekVolumeKeys::volumeRange() const
{
    return w.yin->width() - w.bo_v->width();
}

// Range 600, thumb at 150 and duration 3600 give 900, less pullBack.
void SeekVolumeKeys::seekToThumb(int pullBack)
{
    PlayerControl *player = w.player;
    const int range = seekRange();
    // A track no wider than its thumb has no range; nothing is sought rather than dividing by
    // zero.
    if (range <= 0)
        return;
    player->setPosition(RoundHalfEven(double(w.gunt1->x()) / range * player->duration() - pullBack));
    // A seek past the end is brought back to two before the end.
    if (player->duration() < player->position())
        player->setPosition(player->duration() - 2);
}

void SeekVolumeKeys::gunt_MouseDown(int x)
{
    QCoreApplication::processEvents();
    // A press on the groove jumps the thumb's left edge to the pointer; the seek waits for the
    // release.
    w.gunt1->move(x, w.gunt1->y());
}

void SeekVolumeKeys::gunt_MouseUp()
{
    QCoreApplication::processEvents();
    seekToThumb(0);
}

void SeekVolumeKeys::gunt1_MouseMove(int x)
{
    QCoreApplication::processEvents();
    // x is relative to the thumb, so it is added to the thumb's left edge; the bound keeps it on
    // the track.
    w.gunt1->move(qBound(0, w.gunt1->x() + x, qMax(seekRange(), 0)), w.gunt1->y());
}

void SeekVolumeKeys::gunt1_MouseUp()
{
    QCoreApplication::processEvents();
    // Pulls back 2 unless the thumb lies within 2 pixels of the start.
    seekToThumb(w.gunt1->x() > 2 ? 2 : 0);
}

void SeekVolumeKeys::huan_MouseDown(int x)
{
    QCoreApplication::processEvents();
    // A press on the downloaded part moves the thumb as a groove press does; its release seeks 2
    // back.
    w.gunt1->move(x, w.gunt1->y());
}

void SeekVolumeKeys::huan_MouseUp()
{
    QCoreApplication::processEvents();
    seekToThumb(2);
}

// Every volume change unmutes first, restoring the mute tooltip and picture 7 on button 2.
void SeekVolumeKeys::soundOn()
{
    w.bo_but[2]->setToolTip(WindowTexts::Mute());
    w.player->setMute(false);
    m_transport.setPicture(2, 7);
}

void SeekVolumeKeys::showVolumeText()
{
    w.zhun->setText(tr("音量：%1%").arg(w.player->volume()));
}

// Thumb, filled part and volume move together: left 28 of range 57 gives int(49.1) = 49.
void SeekVolumeKeys::setVolumeThumb(int left)
{
    w.bo_v->move(left, w.bo_v->y());
    w.bo_y->resize(left, w.bo_y->height());
    const int range = volumeRange();
    w.player->setVolume(range > 0 ? int(double(left) / range * 100) : 0);
}

void SeekVolumeKeys::yin_MouseDown(int x)
{
    QCoreApplication::processEvents();
    soundOn();
    // Clamped at the right end only.
    setVolumeThumb(qMin(x, volumeRange()));
    showVolumeText();
}

void SeekVolumeKeys::bo_y_MouseDown(int x)
{
    // A press on the filled part acts as a press on the track at the same x.
    yin_MouseDown(x);
}

void SeekVolumeKeys::bo_v_MouseMove(int x)
{
    QCoreApplication::processEvents();
    soundOn();
    const int left = w.bo_v->x() + x;
    // Moves off the track are dropped, not clamped, so the thumb stays where the last allowed move
    // left it.
    if (left < 0 || left > volumeRange())
        return;
    setVolumeThumb(left);
    w.bo_v->setToolTip(QString::number(w.player->volume()));
    showVolumeText();
}

void SeekVolumeKeys::showVolume()
{
    // The inverse of setVolumeThumb with integer division: volume 49 over range 57 gives 2793 /
    // 100 = 27.
    const int left = volumeRange() * w.player->volume() / 100;
    w.bo_v->move(left, 0);
    w.bo_y->setGeometry(4, 5, left, 5);
}

bool SeekVolumeKeys::keyPressed(int key)
{
    // While the player area is hidden keys do nothing and the caller gets false.
    if (!w.qvod->isVisible())
        return false;
    PlayerControl *player = w.player;
    switch (key) {
    case SpaceKey:
        m_transport.bo_but_Click(0);
        break;
    case LeftKey:
    case RightKey:
        w.Timer1->stop();
        // Arrows seek only once the position is above 0; at 0 they are still reported used.
        if (player->position() > 0) {
            player->setPosition(player->position() + (key == LeftKey ? -10 : 10));
            if (key == LeftKey && player->position() < 0)
                player->setPosition(0);
            if (key == RightKey) {
                QCoreApplication::processEvents();
                if (player->duration() < player->position())
                    player->setPosition(player->duration() - 2);
            }
            m_monitor.showPosition(player->position(), player->duration());
        }
        break;
    case UpKey:
    case DownKey:
        soundOn();
        player->setVolume(player->volume() + (key == UpKey ? 10 : -10));
        showVolumeText();
        showVolume();
        break;
    case FKey:
        // Toggles by whether the video is a window now.
        m_transport.setFullScreen(!player->widget()->isWindow());
        break;
    case MKey:
        m_transport.bo_but_Click(2);
        break;
    case SlowerKey:
    case FasterKey:
        stepSpeed(key == FasterKey ? 1 : -1);
        break;
    case SKey:
        saveScreenshot();
        break;
    default:
        break;
    }
    // Re-enables the timer the arrows stopped, after every key, unmapped ones included.
    EnableTimer(w.Timer1);
    // Code 0 and unknown codes give false, so the key event goes on to its widget.
    return key == SpaceKey || (key >= LeftKey && key <= DownKey) || key == FKey || key == MKey || key == SKey
           || key == SlowerKey || key == FasterKey;
}

// Snaps the speed to the nearest entry of Speeds (the first on a tie), then steps one entry along,
// clamped to the first and last, so Faster at the last entry stays there.
void SeekVolumeKeys::stepSpeed(int step)
{
    PlayerControl *player = w.player;
    const double *speeds = std::begin(Speeds), *end = std::end(Speeds);
    // The nearest speed of the steps, then one step on, within the ends.
    const double *now = std::min_element(speeds, end, [player](double a, double b) {
        return std::abs(a - player->speed()) < std::abs(b - player->speed());
    });
    const double *next = qBound(speeds, now + step, end - 1);
    player->setSpeed(*next);
    m_monitor.ShowNotice(SpeedText(*next));
}

void SeekVolumeKeys::saveScreenshot()
{
    // The file is named after the title the transport bar shows.
    const QString path = SaveScreenshot(*w.player, w.bo_name->text());
    const QString notice = path.isEmpty() ? tr("没有可截取的画面") : tr("截图已保存到 %1").arg(path);
    m_monitor.ShowNotice(notice);
    // The extra notice callback, when set, hears only of saves that succeeded.
    if (!path.isEmpty() && m_notice)
        m_notice(notice);
}

bool SeekVolumeKeys::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type == QEvent::Wheel && w.player && watched == w.player->widget()) {
        // One notch of the wheel over the video is one press of the volume keys.
        const int notches = static_cast<QWheelEvent *>(event)->angleDelta().y() / 120;
        for (int i = 0; i < qAbs(notches); ++i)
            keyPressed(notches > 0 ? UpKey : DownKey);
        return notches != 0;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const int x = int(mouse->position().x());
    // For moves button() is NoButton, so buttons() tells whether the left button is held during a
    // drag.
    const bool left = mouse->button() == Qt::LeftButton || (mouse->buttons() & Qt::LeftButton);
    // x is relative to the watched widget.
    if (watched == w.gunt && type == QEvent::MouseButtonPress && left)
        gunt_MouseDown(x);
    else if (watched == w.gunt && type == QEvent::MouseButtonRelease)
        gunt_MouseUp();
    else if (watched == w.gunt1 && type == QEvent::MouseMove && left)
        gunt1_MouseMove(x);
    else if (watched == w.gunt1 && type == QEvent::MouseButtonRelease)
        gunt1_MouseUp();
    else if (watched == w.huan && type == QEvent::MouseButtonPress && left)
        huan_MouseDown(x);
    else if (watched == w.huan && type == QEvent::MouseButtonRelease)
        huan_MouseUp();
    else if (watched == w.yin && type == QEvent::MouseButtonPress && left)
        yin_MouseDown(x);
    else if (watched == w.bo_y && type == QEvent::MouseButtonPress && left)
        bo_y_MouseDown(x);
    else if (watched == w.bo_v && type == QEvent::MouseMove && left)
        bo_v_MouseMove(x);
    else
        return false;
    // Every routed event is consumed.
    return true;
}
