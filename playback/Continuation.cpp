/*
 * Looks up the episode after the playing one and acts when playback ends, with MainState carrying
 * the answer between calls as text codes in NextEpisodeLink. NextEpisodeLookup fetches without
 * blocking, and takeNextEpisode stores the link and media address. On failure it starts Timer4,
 * whose third tick looks up again. Timer2_Timer handles the end: it powers off when armed, and
 * otherwise sends the third web view to the sentinel address when a next link or the failure code
 * is held. ForgetPendingWork stops both timers so that neither acts on a later item.
 */
#include "playback/Continuation.h"

#include "shell/WindowTexts.h"
#include "core/MainState.h"
#include "core/addresses/ServiceAddresses.h"
#include "core/settings/Settings.h"
#include "platform/PlayerControl.h"
#include "platform/PowerControl.h"
#include "platform/UrlFetcher.h"
#include "platform/WebView.h"
#include "playback/NextEpisode.h"
#include "playback/VideoCover.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"

#include <QLabel>
#include <QTimer>

Continuation::Continuation(MainWidgets &widgets, MainState &state, UrlFetcher &fetcher, PowerControl &power,
                           const QString &settingsPath, QObject *parent)
    : QObject(parent), w(widgets), m_state(state), m_fetcher(fetcher), m_power(power), m_settingsPath(settingsPath)
{
}

void Continuation::NextEpisodeLookup()
{
    // Unless setting s_h under S_q (default 0) is 2, no request is made and the link becomes "0",
    // which Timer2_Timer treats as nothing to hand over.
    if (SettingNumber(ReadSetting(m_settingsPath, "S_q", "s_h", "0")) != 2) {
        m_state.NextEpisodeLink = QStringLiteral("0");
        return;
    }
    const auto path = NextEpisode::RequestPath(m_state.EpisodeKey);
    if (!path || m_lookupPending)
        return;
    // The window goes on while the portal answers; a slow portal is not asked again meanwhile.
    m_lookupPending = true;
    // Copied now, so the reply is checked against the item that plays when it arrives.
    const QString episodeKey = m_state.EpisodeKey;
    m_fetcher.fetchTextLater(ServiceBaseUrl() + *path, this, [this, episodeKey](const QString &reply) {
        m_lookupPending = false;
        // An answer for an item that no longer plays is no answer for the one that does.
        if (m_state.EpisodeKey == episodeKey)
            takeNextEpisode(NextEpisode::FromReply(reply, episodeKey));
    });
}

void Continuation::takeNextEpisode(const NextEpisode::Result &result)
{
    // The lookup is asked again at every status tick while it fails: the balloon tells of a
    // run of failures once, not twice a second.
    const bool failingAlready = m_state.NextEpisodeLink == QStringLiteral("3");
    // Stored even on failure, so the next call's failingAlready sees the failure code.
    m_state.NextEpisodeLink = result.link;
    m_state.NextMediaUrl = result.mediaUrl;
    if (result.failed) {
        if (m_balloon && !failingAlready)
            m_balloon(tr("读取下一集数据出错，稍后将重新读取！"));
        // The count restarts, so Timer4 needs three fresh ticks before the next lookup.
        m_retryTicks = 0;
        w.Timer4->start();
    }
}

void Continuation::Timer4_Timer()
{
    // Ticks 1 and 2 return at once; the third stops the timer, asks again and clears
    // NextPrepStarted.
    if (++m_retryTicks < 3)
        return;
    w.Timer4->stop();
    NextEpisodeLookup();
    m_state.NextPrepStarted = 0;
    m_retryTicks = 0;
}

void Continuation::Timer2_Timer()
{
    ShowVideo(w, false);
    w.zhun->setText(tr("播放完毕"));
    w.Timer2->stop();
    m_state.EndHandled = 1;
    // An armed shutdown is recognised only by the button's tooltip text.
    if (w.bo_but[6]->toolTip() == WindowTexts::ShutdownArmed()) {
        w.Timer1->stop();
        Shutdown(true);
        return;
    }
    m_state.ResumePosition = 1;
    m_state.CurrentPosition = 1;
    const QString &next = m_state.NextEpisodeLink;
    if (next == QStringLiteral("3")) {
        w.web[2]->navigate(SentinelUrl());
    } else if (!next.isEmpty() && next != QStringLiteral("1") && next != QStringLiteral("0")) {
        w.Timer1->stop();
        w.next_s->show();
        w.web[2]->navigate(SentinelUrl());
    }
}

void Continuation::ForgetPendingWork()
{
    w.Timer2->stop();
    w.Timer4->stop();
    m_retryTicks = 0;
    w.next_s->hide();
    m_state.EndHandled = 0;
}

void Continuation::Shutdown(bool)
{
    QString whyNot;
    if (!m_power.powerOff(&whyNot) && m_balloon)
        m_balloon(tr("无法自动关机：") + whyNot);
}
