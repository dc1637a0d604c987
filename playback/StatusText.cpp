#include "playback/StatusText.h"

#include "platform/PlayerControl.h"

std::optional<QString> StatusText(int playState, bool mediaLoaded, int rate, int mediaRate)
{
    const QString r = QString::number(rate);
    switch (playState) {
    case PlayerControl::Ready: return mediaLoaded ? QStringLiteral("播放完毕") : QStringLiteral("准备就绪");
    case PlayerControl::Stopped: return QStringLiteral("已停止");
    case PlayerControl::Paused: return QStringLiteral("已暂停");
    case PlayerControl::Playing:
        return QStringLiteral("播放中(") + QString::number(mediaRate) + QStringLiteral(" Kbps)")
            + (rate < 1 ? QString() : QStringLiteral("  如播放卡，先暂停1-2分钟，等等更流畅"));
    case PlayerControl::Buffering:
        return QStringLiteral("正在缓冲 (") + r + QStringLiteral("Kbps/S)   如播放卡，先暂停1-2分钟，等等更流畅");
    case PlayerControl::Waiting: return QStringLiteral("等待中");
    case PlayerControl::Ended: return QStringLiteral("播放完毕"); // the same words as the end of playback
    case PlayerControl::PreparingRead: return QStringLiteral("准备读");
    case PlayerControl::Reconnecting: return QStringLiteral("重连中");
    case PlayerControl::TorrentDownloading: return QStringLiteral("BT种子下载中");
    case PlayerControl::Connecting:
        return QStringLiteral("正在连接 (") + r + QStringLiteral("KB/S)  请等待大约30秒，即可观看");
    case PlayerControl::Stopping: return QStringLiteral("正在停止");
    default: return std::nullopt;
    }
}

QString SpeedText(double speed)
{
    return QStringLiteral("播放速度：") + QString::number(speed) + QStringLiteral("倍");
}

QString NoPeerText()
{
    return QStringLiteral("30秒内没有找到可以下载的用户，仍在继续寻找……");
}
