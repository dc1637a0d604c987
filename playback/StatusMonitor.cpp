/*
 * Drives the player window from a repeating tick. Timer1_Timer reads the player's position, length
 * and state, writes them into the shared MainState, arms Timer2 near the end, starts the next
 * episode's preparation, makes the resume seek and restarts a stalled connection. It then places
 * the seek thumb, the time label and the download bar, and writes the status strip unless a
 * ShowNotice text is still held. MediaEnded reuses the tick to arm Timer2, then runs
 * Continuation's Timer2_Timer at once. Tray balloons appear only when the balloon setting reads 2.
 */
#include "playback/StatusMonitor.h"

#include "shell/WindowTexts.h"
#include "core/EnableTimer.h"
#include "core/MainState.h"
#include "core/settings/Settings.h"
#include "platform/PlayerControl.h"
#include "platform/Tray.h"
#include "playback/Continuation.h"
#include "playback/PlayTime.h"
#include "playback/StatusText.h"
#include "playback/TransportBar.h"
#include "playback/VideoCover.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"

#include <QLabel>
#include <QTimer>

namespace {
// Counts Connecting ticks with a zero download rate; the count drops to 0 only on a Playing tick
// or after the restart, so the ticks need not be consecutive.
constexpr int StallTicksBeforeReconnect = 8;
// Compared with downloadProgress, where 1000 fills the download bar: 601 is just past 60% of it.
constexpr int PreparationProgress = 601;
constexpr int FinishedWithinSeconds = 5;
// How long a notice keeps the status strip from the ticks' own texts.
constexpr qint64 NoticeHeldMs = 5000;

// A saved position this close to the end (or past it) means the item was watched to
// its end: it plays again from the beginning rather than ending at once.
bool finishedAt(int position, int duration)
{
    // With duration 3600, a position of 3595 or later counts as finished, so no resume seek is
    // made; 3594 still resumes.
    return duration > 0 && position >= duration - FinishedWithinSeconds;
}
} // namespace

QString StatusMonitor::BalloonTitle()
{
    return tr("Zorbidud提示:");
}

// With no player nothing is covered, and the first tick shows the placeholder instead.
StatusMonitor::StatusMonitor(MainWidgets &widgets, MainState &state, TransportBar &transport,
                             Continuation &continuation, Tray &tray, const QString &settingsPath, QObject *parent)
    : QObject(parent), w(widgets), m_state(state), m_transport(transport), m_continuation(continuation), m_tray(tray),
      m_settingsPath(settingsPath)
{
    // Nothing plays yet: the placeholder shows, not the video's empty black.
    if (w.player)
        ShowVideo(w, false);
}

bool StatusMonitor::balloonsOn() const
{
    // The default "0" keeps balloons off when the setting is missing; any value other than 2 also
    // leaves them off.
    return SettingNumber(ReadSetting(m_settingsPath, "S_q", "s_pao", "0")) == 2;
}

void StatusMonitor::ShowNotice(const QString &text)
{
    w.zhun->setText(text);
    // Restarting the timer on each notice gives every new notice a full NoticeHeldMs.
    m_noticeShown.start();
}

bool StatusMonitor::noticeHeld() const
{
    // Before the first notice the timer is invalid, so nothing is held.
    return m_noticeShown.isValid() && m_noticeShown.elapsed() < NoticeHeldMs;
}

void StatusMonitor::ShowTrayBalloon(const QString &text)
{
    m_tray.showBalloon(BalloonTitle(), text);
}

void StatusMonitor::showPosition(int position, int duration)
{
    // The thumb moves within the track minus its own width: a 400 px track and a 20 px thumb give
    // 380 px, and 30 of 120 puts it at 95.
    const int track = w.gunt->width() - w.gunt1->width();
    // A zero duration pins the thumb at 0 rather than dividing by zero.
    w.gunt1->move(duration != 0 ? int(double(position) / duration * track) : 0, w.gunt1->y());
    w.times->setText(FormatPlayTimes(position, duration));
    w.times->adjustSize();
}

void StatusMonitor::MediaEnded()
{
    // A non-zero EndHandled means this end was already dealt with, so a repeated signal does
    // nothing.
    if (m_state.EndHandled != 0 || w.player->mediaUrl().isEmpty())
        return;
    // The tick sees the end and arms the end-of-playback timer, whose work then runs now
    // rather than when it ticks. A media that stopped short of its length is no end.
    if (!w.Timer2->isActive())
        Timer1_Timer();
    if (w.Timer2->isActive())
        m_continuation.Timer2_Timer();
}

void StatusMonitor::Timer1_Timer()
{
    PlayerControl *player = w.player;
    // With no media the tick resets the play button and the strip, parks the download bar off to
    // the left and returns before any player reads.
    if (player->mediaUrl().isEmpty()) {
        m_transport.setPicture(0, 2);
        w.bo_but[0]->setToolTip(WindowTexts::Play());
        if (!noticeHeld())
            w.zhun->setText(tr("准备就绪"));
        w.huan->move(-30, w.huan->y());
        ShowVideo(w, false);
        return;
    }
    m_state.CurrentPosition = player->position();
    const int position = player->position();
    const int duration = player->duration();
    // With duration 100, position 99 is at the end (99 > 98) and 98 is not; position > 0 keeps an
    // empty media (0 of 0) from counting as ended.
    const bool atTheEnd = position > duration - 2 && position > 0;
    if (!atTheEnd)
        m_state.EndHandled = 0; // played again from further back: its end comes again
    if (atTheEnd && m_state.EndHandled == 0) {
        // Timer2 is re-armed on every end tick while EndHandled stays 0.
        EnableTimer(w.Timer2);
        if (!balloonsOn())
            return;
        // The shutdown balloon takes precedence; the next-episode balloon needs a link that is
        // neither empty nor one of "1", "0" and "3".
        if (w.bo_but[6]->toolTip() == WindowTexts::ShutdownArmed())
            ShowTrayBalloon(tr("即将播放完毕，正准备自动关机！"));
        else if (const QString &next = m_state.NextEpisodeLink;
                 !next.isEmpty() && next != QStringLiteral("1") && next != QStringLiteral("0") && next != QStringLiteral("3"))
            ShowTrayBalloon(tr("正在准备播放下一集！"));
    }
    m_lastDownloadRate = player->downloadRate();

    // NextPrepStarted lets this start once; "1" in NextMediaUrl suppresses it. With "0" a lookup
    // runs and the flag is cleared again, so each later tick past the threshold retries it.
    if (player->downloadProgress() > PreparationProgress && m_state.NextMediaUrl != QStringLiteral("1")
        && m_state.NextPrepStarted == 0) {
        m_state.NextPrepStarted = 1;
        if (m_state.NextMediaUrl != QStringLiteral("0")) {
            player->preloadUrl(m_state.NextMediaUrl);
            if (balloonsOn())
                ShowTrayBalloon(tr("开始缓冲下一集！"));
        } else {
            m_continuation.NextEpisodeLookup();
            m_state.NextPrepStarted = 0;
        }
    }

    m_lastPlayState = player->playState();
    if (m_lastPlayState == PlayerControl::Playing) {
        m_state.StallTicks = 0;
        // ResumeApplied is set even when no seek was needed, so at most one seek happens until the
        // play button clears it again.
        if (m_state.ResumePosition > 0 && m_state.ResumeApplied == 0) {
            if (player->position() < m_state.ResumePosition && !finishedAt(m_state.ResumePosition, duration))
                player->setPosition(m_state.ResumePosition);
            m_state.ResumeApplied = 1;
        }
        ShowVideo(w, true);
        // ResumePosition follows every Playing tick, so a later resume seeks to the last position
        // seen playing.
        m_state.ResumePosition = player->position();
        w.next_s->hide();
        w.bo_but[0]->setToolTip(WindowTexts::Pause());
        m_transport.setPicture(0, 1);
    } else {
        ShowVideo(w, false);
        // States numbered at or below Paused, and Ended, show the play picture; the others keep
        // the current one.
        if (m_lastPlayState <= PlayerControl::Paused || m_lastPlayState == PlayerControl::Ended) {
            w.bo_but[0]->setToolTip(WindowTexts::Play());
            m_transport.setPicture(0, 2);
        }
        // The rate must be zero on both reads of this tick. The restart happens once, because
        // m_reconnectDone stays true afterwards.
        if (m_lastPlayState == PlayerControl::Connecting && player->downloadRate() == 0 && !m_reconnectDone
            && m_lastDownloadRate == 0 && ++m_state.StallTicks >= StallTicksBeforeReconnect) {
            player->stop();
            player->play();
            m_reconnectDone = true;
            m_state.StallTicks = 0;
        }
    }
    // A media that can never play says why instead of "已停止".
    const QString failure = m_lastPlayState == PlayerControl::Stopped ? player->failure() : QString();
    // Order of the strip: a failure, then the no-peer text while not playing, then the state text.
    // A state with no text leaves the strip as it is, and mediaLoaded is always true here, so
    // Ready shows the finished text.
    if (!noticeHeld()) {
        if (!failure.isEmpty())
            w.zhun->setText(failure);
        else if (m_lastPlayState != PlayerControl::Playing && player->findsNoPeer())
            w.zhun->setText(NoPeerText());
        else if (const auto text = StatusText(m_lastPlayState, true, m_lastDownloadRate, player->mediaRate()))
            // A speed other than the normal one stays in sight while the media plays.
            w.zhun->setText(m_lastPlayState == PlayerControl::Playing && player->speed() != 1
                                ? *text + QStringLiteral("  ") + SpeedText(player->speed())
                                : *text);
    }

    showPosition(player->position(), player->duration());
    // Right-aligns the label 13 px inside qvod: for qvod 600 px wide and a label of 80 px, x is
    // 507.
    w.times->move(w.qvod->width() - w.times->width() - 13, 0);
    w.gunt1->setToolTip(FormatPlayTime(player->position()));
    // The bar's width is downloadProgress thousandths of the seek track: 601 on a 500 px track
    // gives 300 px. Below 1 it is parked at -30 with no width.
    if (player->downloadProgress() >= 1)
        w.huan->setGeometry(0, 0, int(double(w.gunt->width()) * player->downloadProgress() / 1000), w.huan->height());
    else
        w.huan->setGeometry(-30, w.huan->y(), 0, w.huan->height());
}
