/*
 * Restores and stores the window's position and the player's volume in the settings file's
 * WindowMemory section. Stored numbers that are missing, unreadable or outside ±100000 are
 * ignored. A position is used only if enough of the title band would lie on a screen. Position is
 * saved only while the usual layout is in effect; volume is always saved.
 */
#include "shell/WindowMemory.h"

#include "core/text/TextNumber.h"
#include "core/settings/Settings.h"
#include "platform/PlayerControl.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace {

// The part of the window a user needs to see to drag it back: its title band.
constexpr int TitleBandHeight = 30;

std::optional<int> storedNumber(const QString &settingsPath, const char *key)
{
    const QString text = ReadSetting(settingsPath, WindowMemory::Section, key, QString());
    bool ok = false;
    const qint64 value = TextToNumber(text, &ok);
    // A garbled or absurd entry reads as absent rather than moving or muting anything.
    if (!ok || value < -100000 || value > 100000)
        return std::nullopt;
    return int(value);
}

bool titleBandOnAScreen(const QRect &frame)
{
    const QRect band(frame.topLeft(), QSize(frame.width(), TitleBandHeight));
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(band);
        // Some screen's available area must show at least 100 px of the band's width and 15 px of
        // its 30-pixel height; for example, a window whose top edge is 10 px above the screen
        // fails.
        if (seen.width() >= 100 && seen.height() >= TitleBandHeight / 2)
            return true;
    }
    return false;
}

}  // namespace

WindowMemory::WindowMemory(QWidget &window, PlayerControl &player, const QString &settingsPath,
                           std::function<bool()> inUsualLayout)
    : m_window(window), m_player(player), m_settingsPath(settingsPath), m_inUsualLayout(std::move(inUsualLayout))
{
}

void WindowMemory::restorePosition()
{
    const std::optional<int> x = storedNumber(m_settingsPath, "x");
    const std::optional<int> y = storedNumber(m_settingsPath, "y");
    // With either coordinate missing, the window stays where it was placed.
    if (!x || !y)
        return;
    const QPoint place(*x, *y);
    if (titleBandOnAScreen(QRect(place, m_window.size())))
        m_window.move(place);
}

void WindowMemory::restoreVolume()
{
    if (const std::optional<int> volume = storedNumber(m_settingsPath, "volume"))
        m_player.setVolume(qBound(0, *volume, 100));
}

void WindowMemory::save()
{
    // Position is only saved in the usual layout, so a compact or other placement is never
    // restored next time.
    if (m_inUsualLayout()) {
        WriteSetting(Section, "x", QString::number(m_window.x()), m_settingsPath);
        WriteSetting(Section, "y", QString::number(m_window.y()), m_settingsPath);
    }
    WriteSetting(Section, "volume", QString::number(m_player.volume()), m_settingsPath);
}
