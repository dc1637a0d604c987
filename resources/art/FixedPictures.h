#pragma once
// The pictures that stay the same in every skin: transport buttons, thumbs, icons.
#include <QImage>

class QPainter;

#include "SkinArt.h"

namespace FixedPictures {

// Slot 0..17 of the transport bar's picture array.
QImage transportSlot(int slot);
// One of the single pictures.
QImage picture(SkinArt::Picture which);
// The application icon (a glossy tile with a play mark in a film ring) on a 256 x 256 canvas.
void paintAppIcon(QPainter &g);
// The application icon drawn at size x size pixels.
QImage appIcon(int size);

}  // namespace FixedPictures
