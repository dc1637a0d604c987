#pragma once
#include <QString>

// Switches the computer off (the shutdown armed for the end of playback).
class PowerControl
{
public:
    virtual ~PowerControl() = default;
    // Asks the system to power off; false with a reason when it is not allowed or failed.
    virtual bool powerOff(QString *whyNot) = 0;
};
