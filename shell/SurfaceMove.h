#pragma once
#include <Qt>

class QWidget;

// Moves a frameless window by its bare surface, as a caption would: a press of the left
// button arms the move and the first motion with the button held hands it to the window
// system, once per press. A tap (press and release without motion) never starts one: the
// window system's move ends with a release, and one that already happened would leave the
// window following the pointer.
class SurfaceMove
{
public:
    // The window's surface was pressed with these buttons.
    void pressed(Qt::MouseButtons buttons);
    // The pointer moved over the surface with these buttons held; true when this started the move.
    bool moved(QWidget *window, Qt::MouseButtons buttons);
    // The button went up (or the press went elsewhere): no move until the next press.
    void released();

private:
    bool m_armed = false;
};
