/*
 * Builds a bar of controls as a native child of the player's video widget and shows it over the
 * video only while the video is its own full-screen window. An event filter on the video drives
 * it: mouse moves show the bar and restart a single-shot hide timer, resizes re-place it, and
 * state, parent or hide changes outside full screen stop both timers and hide it. While shown, a
 * 500 ms timer calls refresh(), which copies the player's state into the widgets under
 * m_refreshing so the volume slider does not echo the value back. A double left-click on the
 * embedded video calls the enterFullScreen callback.
 */
#include "playback/FullScreenControls.h"

#include "platform/PlayerControl.h"
#include "playback/PlayTime.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>
#include <QWidget>

namespace {

// place() puts the bar's top this far above the video's bottom edge: a 1080-pixel-high video puts
// it at y 1036.
constexpr int BarHeight = 44;

// The play button is made with empty text because refresh() sets it from the play state.
QToolButton *button(QWidget *parent, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

FullScreenControls::FullScreenControls(PlayerControl &player, std::function<void()> playPause,
                                       std::function<void()> enterFullScreen, std::function<void()> volumeShown,
                                       QObject *parent)
    : QObject(parent), m_player(player), m_playPause(std::move(playPause)),
      m_enterFullScreen(std::move(enterFullScreen)), m_volumeShown(std::move(volumeShown)), m_video(player.widget())
{
    // As a child of the video it covers the video's own area and goes into full screen with it.
    m_bar = new QWidget(m_video);
    m_bar->setObjectName(QStringLiteral("fullScreenBar"));
    // The video may lie in a native window of its own: over it only another native window
    // shows. Qt would make the bar's neighbours and ancestors native with it; they stay as
    // they are.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    m_bar->setAttribute(Qt::WA_DontCreateNativeAncestors);
    m_bar->setAttribute(Qt::WA_NativeWindow);
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setStyleSheet(QStringLiteral(
        "#fullScreenBar { background: rgb(24, 24, 24); }"
        "QToolButton, QLabel { color: white; font-size: 14px; padding: 2px 8px; }"));
    // The seek range, time text and volume start unset; the refresh() before the first show fills
    // them.
    m_play = button(m_bar, QString(), QString());
    m_seek = new QSlider(Qt::Horizontal, m_bar);
    m_time = new QLabel(m_bar);
    m_volume = new QSlider(Qt::Horizontal, m_bar);
    m_volume->setRange(0, 100);
    m_volume->setFixedWidth(110);
    m_volume->setToolTip(tr("音量"));
    m_leave = button(m_bar, tr("退出全屏"), tr("退出全屏 (Esc)"));
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(10, 4, 10, 4);
    row->addWidget(m_play);
    row->addWidget(m_seek, 1);
    row->addWidget(m_time);
    row->addWidget(m_volume);
    row->addWidget(m_leave);
    m_bar->hide();

    // Refreshes at once so the button text follows the new state without waiting for the timer.
    connect(m_play, &QToolButton::clicked, this, [this] {
        m_playPause();
        refresh();
    });
    // Seeks once, on release, not on every value change during a drag.
    connect(m_seek, &QSlider::sliderReleased, this, [this] { m_player.setPosition(m_seek->value()); });
    // refresh() sets this slider from the player, which also emits valueChanged; without the guard
    // that would set the volume again and call volumeShown for a change the user never made.
    connect(m_volume, &QSlider::valueChanged, this, [this](int value) {
        if (m_refreshing)
            return;
        m_player.setVolume(value);
        m_volumeShown();
    });
    connect(m_leave, &QToolButton::clicked, this, [this] { m_player.setFullScreen(false); });

    // Each showForAWhile() restarts it, so the bar hides HideAfterMs after the last mouse move.
    m_hide.setSingleShot(true);
    m_hide.setInterval(HideAfterMs);
    connect(&m_hide, &QTimer::timeout, this, &FullScreenControls::hideUnlessHovered);
    m_refresh.setInterval(500);
    connect(&m_refresh, &QTimer::timeout, this, &FullScreenControls::refresh);

    // Mouse tracking delivers MouseMove with no button held, which the filter needs to show the
    // bar.
    m_video->setMouseTracking(true);
    m_video->installEventFilter(this);
}

bool FullScreenControls::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        if (inFullScreen())
            showForAWhile();
        break;
    case QEvent::MouseButtonDblClick:
        // Only while embedded; in full screen the double-click goes on to the player.
        if (!m_video->isWindow() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_enterFullScreen();
            // Consumed only if the callback really made the video a window; otherwise the video
            // gets it as usual.
            return m_video->isWindow();
        }
        break;
    case QEvent::Resize:
        place();
        break;
    case QEvent::WindowStateChange:
    case QEvent::ParentChange:
    case QEvent::Hide:
        // Outside full screen both timers stop so nothing shows the bar again over the embedded
        // video.
        if (!inFullScreen()) {
            m_hide.stop();
            m_refresh.stop();
            m_bar->hide();
        }
        break;
    default:
        break;
    }
    return false;
}

bool FullScreenControls::inFullScreen() const
{
    // Back in the window, the video may still carry its full-screen state flag.
    return m_video->isWindow() && m_video->isFullScreen();
}

void FullScreenControls::showForAWhile()
{
    // On the first show after a hide, values and geometry are brought up to date before the bar
    // appears, and raise() keeps it above the video's other children.
    if (!m_bar->isVisible()) {
        refresh();
        place();
        m_bar->show();
        m_bar->raise();
        m_refresh.start();
    }
    // Restores the pointer that hideUnlessHovered blanked.
    m_video->unsetCursor();
    m_hide.start();
}

void FullScreenControls::hideUnlessHovered()
{
    // Stays while the pointer is over the bar or a slider is dragged, checking again after another
    // full interval.
    if (m_bar->underMouse() || m_seek->isSliderDown() || m_volume->isSliderDown()) {
        m_hide.start();
        return;
    }
    m_refresh.stop();
    m_bar->hide();
    // Blanked only in full screen, so an embedded video keeps its pointer.
    if (inFullScreen())
        m_video->setCursor(Qt::BlankCursor);
}

void FullScreenControls::place()
{
    m_bar->setGeometry(0, m_video->height() - BarHeight, m_video->width(), BarHeight);
}

void FullScreenControls::refresh()
{
    m_refreshing = true;
    const bool playing = m_player.playState() == PlayerControl::Playing;
    m_play->setText(playing ? tr("暂停") : tr("播放"));
    const int length = m_player.duration();
    const int position = m_player.position();
    // While the user drags, range and value are left alone so the thumb does not jump back to the
    // playing position.
    if (!m_seek->isSliderDown()) {
        // A negative length gives a 0..0 range.
        m_seek->setRange(0, qMax(0, length));
        m_seek->setValue(position);
    }
    m_time->setText(FormatPlayTimes(position, length));
    if (!m_volume->isSliderDown())
        m_volume->setValue(m_player.volume());
    m_refreshing = false;
}
