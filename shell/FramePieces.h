#pragma once
#include "resources/skins/SkinArt.h"

#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QSize>

// One piece of a skinned window's frame: where it goes in a W × H window, and where it
// comes from in the skin's frame strip.
struct FramePiece {
    QRect (*destination)(int W, int H);
    QRect source;
};

// Draws the pieces in their order, each source stretched to its destination.
template <size_t N>
void PaintFramePieces(QPainter &painter, const QPixmap &strip, const FramePiece (&pieces)[N], const QSize &size)
{
    for (const FramePiece &piece : pieces)
        painter.drawPixmap(piece.destination(size.width(), size.height()), strip, SkinArt::devicePixels(strip.devicePixelRatio(), piece.source));
}
