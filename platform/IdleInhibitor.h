#pragma once

// Keeps the desktop from blanking the screen or locking while a video plays.
class IdleInhibitor
{
public:
    virtual ~IdleInhibitor() = default;
    // Holds (true) or releases (false) the desktop's idle inhibition; repeating a state does nothing.
    virtual void setInhibited(bool inhibited) = 0;
};
