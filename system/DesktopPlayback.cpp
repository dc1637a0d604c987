/*
 * Ties the desktop's media controls to the player: the constructor routes every desktop command to
 * a method here, and the desktop reads the play position through a callback in microseconds. Most
 * commands press a transport-bar button (0 toggles play and pause, 1 stops) or call the player,
 * then call refresh(). refresh() also runs on every Timer1 tick and once after each stop. It
 * counts a new track whenever the media's address or title changes, publishes currentState() and
 * keeps the screen awake only while a video is really playing.
 */
#include "system/DesktopPlayback.h"

#include "shell/WindowTexts.h"
#include "core/MainState.h"
#include "platform/IdleInhibitor.h"
#include "platform/PlayerControl.h"
#include "platform/WebView.h"
#include "playback/SeekVolumeKeys.h"
#include "playback/TransportBar.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"

#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace {
// The player counts whole seconds (position, duration, setPosition) and the desktop counts
// microseconds: every crossing multiplies or divides by this.
constexpr qint64 UsPerSecond = 1000000;
}

DesktopPlayback::DesktopPlayback(MainWidgets &widgets, MainState &state, TransportBar &transport, SeekVolumeKeys &volume,
                                 MediaControls &controls, IdleInhibitor &idle, std::function<void()> quit, QObject *parent)
    : QObject(parent), w(widgets), m_state(state), m_transport(transport), m_volume(volume), m_controls(controls),
      m_idle(idle)
{
    // The reader scales the whole-second position, so the desktop sees it move in one-second
    // steps: 42 s is read as 42,000,000 µs.
    m_controls.setPositionReader([this] { return qint64(w.player->position()) * UsPerSecond; });
    connect(&m_controls, &MediaControls::playRequested, this, &DesktopPlayback::play);
    connect(&m_controls, &MediaControls::pauseRequested, this, &DesktopPlayback::pause);
    // The toggle goes by playing(), which reads the play button's tip, so it agrees with what the
    // desktop was last shown.
    connect(&m_controls, &MediaControls::playPauseRequested, this, [this] { playing() ? pause() : play(); });
    connect(&m_controls, &MediaControls::stopRequested, this, &DesktopPlayback::stop);
    connect(&m_controls, &MediaControls::nextRequested, this, &DesktopPlayback::next);
    connect(&m_controls, &MediaControls::seekRequested, this, &DesktopPlayback::seekBy);
    connect(&m_controls, &MediaControls::positionRequested, this, &DesktopPlayback::seekTo);
    connect(&m_controls, &MediaControls::volumeRequested, this, &DesktopPlayback::setVolume);
    connect(&m_controls, &MediaControls::raiseRequested, this, &DesktopPlayback::raiseWindow);
    connect(&m_controls, &MediaControls::fullScreenRequested, this, &DesktopPlayback::setFullScreen);
    connect(&m_controls, &MediaControls::quitRequested, this, [quit = std::move(quit)] { quit(); });
    // The status tick follows the player every second; a stop ends the video at once.
    connect(w.Timer1, &QTimer::timeout, this, &DesktopPlayback::refresh);
    connect(&m_transport, &TransportBar::stopping, this, [this] {
        m_idle.setInhibited(false);
        // The refresh is queued instead of run here, so the player is read once the stop has been
        // handled and the desktop is shown it stopped.
        QTimer::singleShot(0, this, &DesktopPlayback::refresh);
    });
    // Publishes a first state before the first tick, so the desktop never waits a second for one.
    refresh();
}

bool DesktopPlayback::playing() const
{
    return currentState().status == MediaControlsState::Playing;
}

MediaControlsState DesktopPlayback::currentState() const
{
    // With no media address, only the volume and the full-screen flag are filled in; track, title,
    // length and status keep MediaControlsState's defaults.
    MediaControlsState now;
    PlayerControl *player = w.player;
    // The player's volume runs from 0 to 100 and the desktop's from 0 to 1: 75 becomes 0.75.
    now.volume = player->volume() / 100.0;
    // Full screen is recognised by the player's video widget standing as a window of its own.
    now.fullScreen = player->widget()->isWindow();
    const QString url = player->mediaUrl();
    if (url.isEmpty())
        return now;
    now.track = m_track;
    now.title = w.bo_name->text();
    // A file on the disk goes to the desktop as a "file://" address, like every other.
    now.url = url.startsWith(u'/') ? QUrl::fromLocalFile(url).toString(QUrl::FullyEncoded) : url;
    now.lengthUs = qint64(player->duration()) * UsPerSecond;
    const QString &link = m_state.NextEpisodeLink;
    // An empty link and the markers "0", "1" and "3" offer no next episode; next() applies this
    // same test before it navigates.
    now.canGoNext = !link.isEmpty() && link != QStringLiteral("0") && link != QStringLiteral("1")
                    && link != QStringLiteral("3");
    // A media played to its end or stopped is over, whatever the play button still says.
    // Otherwise the play button says "暂停" while playing; until the next status tick turns
    // it, the player's own state tells a pause just asked for (still playing) from a start
    // still opening.
    const int state = player->playState();
    if (state == PlayerControl::Ready || state == PlayerControl::Stopped || state == PlayerControl::Ended
        || state == PlayerControl::Stopping)
        now.status = MediaControlsState::Stopped;
    else if (w.bo_but[0]->toolTip() == WindowTexts::Pause())
        now.status = MediaControlsState::Playing;
    else if (state == PlayerControl::Paused || state == PlayerControl::Playing)
        now.status = MediaControlsState::Paused;
    else
        now.status = MediaControlsState::Playing;
    return now;
}

void DesktopPlayback::refresh()
{
    // The key joins address and title, so a new title at the same address counts as a new track.
    // An empty address leaves the key unchanged, so a stop followed by the same media does not
    // count it again.
    const QString media = w.player->mediaUrl() + u'\n' + w.bo_name->text();
    if (!w.player->mediaUrl().isEmpty() && media != m_lastMedia) {
        m_lastMedia = media;
        ++m_track;
    }
    const MediaControlsState now = currentState();
    m_controls.publish(now);
    // A start still opening, a paused player or a media without video leaves the screen free to
    // sleep, even while the desktop is shown Playing.
    m_idle.setInhibited(now.status == MediaControlsState::Playing && w.player->playState() == PlayerControl::Playing
                        && w.player->hasVideo());
}

void DesktopPlayback::play()
{
    // Button 0 toggles, so it is pressed only when the state must change; a play request while
    // playing would otherwise pause.
    if (!playing())
        m_transport.bo_but_Click(0);
    refresh();
}

void DesktopPlayback::pause()
{
    if (playing())
        m_transport.bo_but_Click(0);
    refresh();
}

void DesktopPlayback::stop()
{
    m_transport.bo_but_Click(1);
    refresh();
}

void DesktopPlayback::next()
{
    // A desktop that offers no next episode is ignored here as well, whatever it sends.
    if (!currentState().canGoNext)
        return;
    // The main view's routing starts the episode of the link, as at the end of this one.
    w.web[1]->navigate(m_state.NextEpisodeLink);
    refresh();
}

void DesktopPlayback::seekBy(qint64 offsetUs)
{
    // Works from the whole-second position: at 10 s an offset of -5,000,000 µs asks seekTo for
    // 5,000,000 µs.
    seekTo(qint64(w.player->position()) * UsPerSecond + offsetUs);
}

void DesktopPlayback::seekTo(qint64 positionUs)
{
    const int length = w.player->duration();
    // Rounds to the nearest second and never goes below 0: 12,600,000 µs gives 13 s, and
    // -3,000,000 µs gives 0. The cap at the length applies only when a length is known (above 0).
    int seconds = int(qMax<qint64>(0, (positionUs + UsPerSecond / 2) / UsPerSecond));
    if (length > 0)
        seconds = qMin(seconds, length);
    w.player->setPosition(seconds);
    // The desktop is told the second actually set, not the microsecond it asked for.
    m_controls.announceSeek(qint64(seconds) * UsPerSecond);
}

void DesktopPlayback::setVolume(double volume)
{
    // Clamped to 0..1, then scaled and rounded: 0.456 sets 46, and 1.7 sets 100.
    w.player->setVolume(int(std::lround(qBound(0.0, volume, 1.0) * 100)));
    m_volume.showVolume();
    refresh();
}

void DesktopPlayback::setFullScreen(bool fullScreen)
{
    m_transport.setFullScreen(fullScreen);
    refresh();
}

void DesktopPlayback::raiseWindow()
{
    QWidget *window = w.window;
    // A minimised window is brought back to its normal size first; either way it is then raised
    // and given the focus.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}
