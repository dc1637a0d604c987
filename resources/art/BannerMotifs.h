#pragma once
// The decoration that gives each skin's banner its theme: bamboo, ocean, plum blossom, dusk.
#include <QPainter>
#include <QRectF>



namespace BannerMotifs {

// Paints skin's motif, faint and light, across the banner rectangle.
void draw(QPainter &g, int skin, const QRectF &banner);

}  // namespace BannerMotifs
