#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Sees the keys pressed in the main window, or in the video while it fills the screen, before
// their widgets do, and hands the player's keys on as SeekVolumeKeys codes.
class KeyPreview : public QObject
{
public:
    // keyPressed gets the key's code and says whether it was used.
    KeyPreview(std::function<bool(int)> keyPressed, QWidget *window, QWidget *video);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool(int)> m_keyPressed;
    QWidget *m_window;
    QPointer<QWidget> m_video;
};
