/*
 * Covers the video with bo_ad raised on top, or uncovers it, and tells the player.
 */
#include "playback/VideoCover.h"

#include "platform/PlayerControl.h"
#include "shell/MainWidgets.h"

#include <QWidget>

void ShowVideo(MainWidgets &w, bool show)
{
    w.bo_ad->setVisible(!show);
    if (!show)
        w.bo_ad->raise();
    w.player->setVideoCovered(!show);
}
