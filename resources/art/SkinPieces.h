#pragma once
// The twelve pieces of one colour skin.
#include <QImage>

namespace SkinPieces {

// Piece 1..12 of skin 0..3, at the size the window's painting code cuts it.
QImage make(int skin, int piece);

}  // namespace SkinPieces
