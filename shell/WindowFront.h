#pragma once

class QWidget;

// Brings a window to the front in its normal state, whatever state it was in: shown
// (also from hidden), not minimised, raised above the others and active.
void BringToFront(QWidget *window);
