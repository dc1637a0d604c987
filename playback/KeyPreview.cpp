/*
 * Filters key presses on the native window of the main window, or of the video, maps the player's
 * keys to SeekVolumeKeys codes and lets the callback decide whether the event is consumed.
 */
#include "playback/KeyPreview.h"

#include "playback/SeekVolumeKeys.h"

#include <QHash>
#include <QKeyEvent>
#include <QWindow>

KeyPreview::KeyPreview(std::function<bool(int)> keyPressed, QWidget *window, QWidget *video)
    : m_keyPressed(std::move(keyPressed)), m_window(window), m_video(video)
{
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Only window objects are watched, so keys are seen before any widget gets them.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return false;
    // The video counts only while it still exists and has a window handle of its own.
    if (watched != m_window->windowHandle() && !(m_video && watched == m_video->windowHandle()))
        return false;
    static const QHash<int, int> codes{
        {Qt::Key_Space, SeekVolumeKeys::SpaceKey}, {Qt::Key_Left, SeekVolumeKeys::LeftKey},
        {Qt::Key_Up, SeekVolumeKeys::UpKey}, {Qt::Key_Right, SeekVolumeKeys::RightKey},
        {Qt::Key_Down, SeekVolumeKeys::DownKey}, {Qt::Key_F, SeekVolumeKeys::FKey},
        {Qt::Key_M, SeekVolumeKeys::MKey}, {Qt::Key_S, SeekVolumeKeys::SKey},
        {Qt::Key_BracketLeft, SeekVolumeKeys::SlowerKey}, {Qt::Key_BracketRight, SeekVolumeKeys::FasterKey}};
    const auto *key = static_cast<QKeyEvent *>(event);
    // Unmapped keys become 0 and still go to the callback, whose answer decides.
    const int code = codes.value(key->key(), 0);
    // A letter with Ctrl or Alt is another program's shortcut, not the player's key.
    if (code >= SeekVolumeKeys::FKey && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    return m_keyPressed(code);
}
