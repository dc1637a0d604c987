#include "playback/PlayerAreaLayout.h"

#include "core/MainState.h"
#include "core/settings/Settings.h"
#include "platform/PlayerControl.h"
#include "playback/SeekVolumeKeys.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"

#include <QLabel>

PlayerAreaLayout::PlayerAreaLayout(MainWidgets &widgets, MainState &state, SeekVolumeKeys &volume,
                                   const QString &settingsPath)
    : w(widgets), m_state(state), m_volume(volume), m_settingsPath(settingsPath)
{
}

void PlayerAreaLayout::layout()
{
    if (w.window->isMinimized())
        return;
    const bool compact = m_state.CompactMode == 1;
    const bool hideBar = compact && SettingNumber(ReadSetting(m_settingsPath, "S_q", "s_jj", "0")) == 2;
    if (compact)
        w.qvod->setGeometry(0, 0, w.Pic2->width() + 1, w.Pic2->height() + 1);
    else
        w.qvod->setGeometry(1, 1, w.Pic2->width(), w.Pic2->height());
    if (hideBar) {
        w.gunt->setGeometry(0, w.qvod->height() - w.gunt->height(), w.qvod->width(), w.gunt->height());
        w.bo_foot->hide();
    } else {
        w.bo_foot->show();
        w.bo_foot->setGeometry(0, w.qvod->height() - 25, w.qvod->width(), 25);
        w.gunt->setGeometry(0, w.bo_foot->y() - w.gunt->height(), w.bo_foot->width(), w.gunt->height());
    }
    w.bo_zt->setGeometry(0, w.gunt->y() - w.bo_zt->height(), w.qvod->width(), w.bo_zt->height());
    QWidget *video = w.player->widget();
    video->setGeometry(0, 0, w.qvod->width(), w.bo_zt->y());
    w.bo_ad->setGeometry(video->geometry());
    w.adp->move((w.bo_ad->width() - w.adp->width()) / 2, (w.bo_ad->height() - w.adp->height()) / 2);
    w.next_s->move(w.adp->x(), w.adp->y() + w.adp->height() + 10);
    w.times->move(w.qvod->width() - w.times->width() - 13, 0);
    // The status text has all the room up to the time label, so a longer text set later
    // shows whole, as a label sizing itself would.
    const int statusWidth = qMax(100, w.times->x() - 13 - 13);
    w.zhun->setGeometry(13, 0, statusWidth, w.zhun->height());

    const auto &b = w.bo_but;
    b[0]->move(2, 1);
    b[1]->move(28, 1);
    b[4]->move(w.qvod->width() - b[4]->width(), 1);
    b[3]->move(b[4]->x() - b[3]->width(), 1);
    w.yin->move(b[3]->x() - w.yin->width() - 7, 5);
    b[2]->move(w.yin->x() - b[2]->width() - 1, 5);
    b[5]->move(b[2]->x() - b[5]->width() - 6, 1);
    b[6]->move(b[5]->x() - b[6]->width() - 1, 1);
    m_volume.showVolume();

    // The title is centred in the room between the stop button and the shutdown button,
    // 25 pixels clear of each, and never lies over a button; with no room it shows nothing.
    const int roomLeft = b[1]->x() + b[1]->width();
    const int roomRight = b[6]->x();
    const int titleWidth = qMax(0, roomRight - roomLeft - 50);
    w.bo_name->resize(titleWidth, w.bo_name->height());
    w.bo_name->move((roomLeft + roomRight - titleWidth) / 2, 6);
    w.huan->move(0, 0);
}
