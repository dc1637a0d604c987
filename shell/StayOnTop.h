#pragma once
#include <QObject>
#include <QPointer>
#include <QWindow>

class QWidget;

// Keeps a top-level window above the others, or back among them, without the toolkit
// making its native window again. (Changing the window's on-top flag makes Qt's X11 backend
// replace the window at its next show, and every native window inside it, the video's
// window among them, is destroyed with the old one.) On X11 the window manager is asked
// through the window's _NET_WM_STATE; elsewhere the flag is set on the window.
class StayOnTop : public QObject
{
public:
    explicit StayOnTop(QWidget *window);

    // Puts the window above all others (true) or back among them (false).
    void set(bool onTop);
    // True while the window is kept above the others.
    bool isOn() const;

private:
    // Asks for the states again each time the native window maps.
    void followMaps();
    // Asks the window manager for the states of a pinned window that is shown.
    void askAgainIfShown();

    QWidget *m_window;
    QPointer<QWindow> m_followed;  // the native window whose maps are followed
};
