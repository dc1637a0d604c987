/*
 * Turns an engine play state into the status strip's text, translated under the "StatusText"
 * context, along with the speed text and the no-peer text. Any state left unmatched yields
 * nothing, so callers keep whatever the strip already shows.
 */
#include "playback/StatusText.h"

#include "platform/PlayerControl.h"

#include <QCoreApplication>

std::optional<QString> StatusText(int playState, bool mediaLoaded, int rate, int mediaRate)
{
    switch (playState) {
    case PlayerControl::Ready:
        // The same Ready state means finished when a media is loaded and ready when none is.
        return mediaLoaded ? QCoreApplication::translate("StatusText", "播放完毕")
                           : QCoreApplication::translate("StatusText", "准备就绪");
    case PlayerControl::Stopped: return QCoreApplication::translate("StatusText", "已停止");
    case PlayerControl::Paused: return QCoreApplication::translate("StatusText", "已暂停");
    case PlayerControl::Playing:
        // A download rate of at least 1 appends the advice to pause for a while; at 0 the bit rate
        // stands alone.
        return QCoreApplication::translate("StatusText", "播放中(%1 Kbps)").arg(mediaRate)
            + (rate < 1 ? QString() : QCoreApplication::translate("StatusText", "  如播放卡，先暂停1-2分钟，等等更流畅"));
    case PlayerControl::Buffering:
        // Only the download rate appears here; mediaRate is not used.
        return QCoreApplication::translate("StatusText", "正在缓冲 (%1Kbps/S)   如播放卡，先暂停1-2分钟，等等更流畅").arg(rate);
    case PlayerControl::Waiting: return QCoreApplication::translate("StatusText", "等待中");
    case PlayerControl::Ended: return QCoreApplication::translate("StatusText", "播放完毕"); // the same words as the end of playback
    case PlayerControl::PreparingRead: return QCoreApplication::translate("StatusText", "准备读");
    case PlayerControl::Reconnecting: return QCoreApplication::translate("StatusText", "重连中");
    case PlayerControl::TorrentDownloading: return QCoreApplication::translate("StatusText", "BT种子下载中");
    case PlayerControl::Connecting:
        return QCoreApplication::translate("StatusText", "正在连接 (%1KB/S)  请等待大约30秒，即可观看").arg(rate);
    case PlayerControl::Stopping: return QCoreApplication::translate("StatusText", "正在停止");
    default: return std::nullopt;
    }
}

QString SpeedText(double speed)
{
    // arg(double) prints no trailing zeros, so 1.25 appears as "1.25" and 2.0 as "2".
    return QCoreApplication::translate("StatusText", "播放速度：%1倍").arg(speed);
}

QString NoPeerText()
{
    return QCoreApplication::translate("StatusText", "30秒内没有找到可以下载的用户，仍在继续寻找……");
}
