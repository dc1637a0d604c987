#pragma once
// The pictures that stay the same in every skin: transport buttons, thumbs, icons.
#include <QImage>

#include "SkinArt.h"

namespace FixedPictures {

// Slot 0..17 of the transport bar's picture array.
QImage transportSlot(int slot);
// One of the single pictures.
QImage picture(SkinArt::Picture which);

}  // namespace FixedPictures
