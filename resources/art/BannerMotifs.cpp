/*
 * Paints the four banner motifs, chosen by skin index 0 to 3, mostly in translucent white; the
 * plum motif also uses brown and red. draw saves the painter, turns on antialiasing, clips to the
 * banner and moves the origin to its top-left corner, then restores everything afterwards. As a
 * result each motif works in banner-local coordinates scaled by the rectangle's width and height,
 * and nothing spills outside. Any other skin value paints nothing. The shapes sit in the right
 * part of the banner, from roughly 55% of the width onward.
 */
#include "BannerMotifs.h"

#include <QPainterPath>
#include <QtMath>

namespace BannerMotifs {

namespace {

QColor veil(int alpha)
{
    return QColor(255, 255, 255, alpha);
}

// A pointed leaf from base along angle (degrees), length len.
void leaf(QPainter &g, QPointF base, qreal angle, qreal len, const QColor &c)
{
    // save and restore keep the translate and rotate from leaking into later leaves. A positive
    // angle turns clockwise on screen because y grows downward.
    g.save();
    g.translate(base);
    g.rotate(angle);
    QPainterPath path;
    path.moveTo(0, 0);
    // Two quadratic curves run from the base to the tip at (len, 0), bulging 22% of len to each
    // side, which forms a pointed lens shape.
    path.quadTo(len * 0.45, -len * 0.22, len, 0);
    path.quadTo(len * 0.45, len * 0.22, 0, 0);
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    g.drawPath(path);
    g.restore();
}

void bamboo(QPainter &g, const QRectF &r)
{
    // The stalks sit at 62%, 70% and 86% of the width and are drawn fainter from left to right
    // (alpha 70, 60, 50).
    const qreal stalks[] = {r.width() * 0.62, r.width() * 0.70, r.width() * 0.86};
    const qreal widths[] = {5, 4, 5};
    for (int i = 0; i < 3; ++i) {
        const qreal x = stalks[i];
        g.setPen(Qt::NoPen);
        g.setBrush(veil(70 - i * 10));
        // Each stalk runs 2 px past the top and bottom, so the clip cuts off the rounded ends and
        // the stalk looks continuous.
        g.drawRoundedRect(QRectF(x, -2, widths[i], r.height() + 4), 2, 2);
        // The joints repeat every 17 px, starting at 8, 13 and 18, so they do not line up across
        // the stalks.
        for (qreal y = 8 + i * 5; y < r.height(); y += 17)
            g.fillRect(QRectF(x - 1, y, widths[i] + 2, 1.5), veil(110));
    }
    leaf(g, {stalks[0] + 4, 14}, -25, 26, veil(80));
    leaf(g, {stalks[0] + 4, 16}, 10, 22, veil(70));
    // An angle near 200 degrees points the leaf back to the left of its stalk.
    leaf(g, {stalks[1], 30}, 200, 24, veil(75));
    leaf(g, {stalks[2] + 4, 22}, -20, 24, veil(80));
    leaf(g, {stalks[2], 40}, 195, 26, veil(70));
    leaf(g, {stalks[2] + 4, 44}, 15, 20, veil(65));
}

void ocean(QPainter &g, const QRectF &r)
{
    g.setBrush(Qt::NoBrush);
    for (int k = 0; k < 3; ++k) {
        QPainterPath wave;
        // The waves are stacked 7 px apart, the lowest 8 px above the bottom, and they fade with
        // height (alpha 110, 85, 60).
        const qreal base = r.height() - 8 - k * 7;
        wave.moveTo(r.width() * 0.55, base);
        for (qreal x = r.width() * 0.55; x < r.width(); x += 24)
            wave.quadTo(x + 6, base - 5, x + 12, base), wave.quadTo(x + 18, base + 5, x + 24, base);
        g.setPen(QPen(veil(110 - k * 25), 1.6));
        g.drawPath(wave);
    }
    const struct {
        qreal x, y, rad;
    } bubbles[] = {{0.6, 0.3, 4}, {0.66, 0.15, 2.5}, {0.73, 0.38, 5.5}, {0.8, 0.2, 3}, {0.9, 0.32, 4.5}, {0.95, 0.12, 2}};
    for (const auto &b : bubbles) {
        g.setPen(QPen(veil(150), 1));
        g.setBrush(veil(40));
        g.drawEllipse(QPointF(r.width() * b.x, r.height() * b.y), b.rad, b.rad);
    }
    // A small heart among the bubbles.
    QPainterPath heart;
    const QPointF h(r.width() * 0.84, r.height() * 0.5);
    heart.moveTo(h + QPointF(0, 5));
    // Two cubic halves run from the bottom point (0, 5) up to the dip at (0, -3), mirrored about
    // the vertical axis.
    heart.cubicTo(h + QPointF(-9, -2), h + QPointF(-4, -8), h + QPointF(0, -3));
    heart.cubicTo(h + QPointF(4, -8), h + QPointF(9, -2), h + QPointF(0, 5));
    g.setPen(Qt::NoPen);
    g.setBrush(veil(120));
    g.drawPath(heart);
}

void blossom(QPainter &g, QPointF centre, qreal size, int alpha)
{
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 255, 255, alpha));
    for (int i = 0; i < 5; ++i) {
        // Five petals are placed 72 degrees apart, starting at -90 so the first petal points up.
        const qreal a = qDegreesToRadians(i * 72.0 - 90);
        // Each petal's centre is 0.55 x size out and its radius is 0.5 x size, so neighbours
        // overlap. For size 9, the centres are 4.95 px out with 4.5 px radii.
        g.drawEllipse(centre + QPointF(qCos(a), qSin(a)) * size * 0.55, size * 0.5, size * 0.5);
    }
    g.setBrush(QColor(200, 40, 40, alpha));
    g.drawEllipse(centre, size * 0.25, size * 0.25);
}

void plum(QPainter &g, const QRectF &r)
{
    QPainterPath branch;
    branch.moveTo(r.width() * 0.55, r.height());
    branch.cubicTo(r.width() * 0.65, r.height() * 0.55, r.width() * 0.75, r.height() * 0.6, r.width() * 0.82,
                   r.height() * 0.2);
    // moveTo starts a separate twig subpath, so the same pen strokes both branches.
    branch.moveTo(r.width() * 0.7, r.height() * 0.58);
    branch.quadTo(r.width() * 0.85, r.height() * 0.6, r.width() * 0.97, r.height() * 0.45);
    g.setPen(QPen(QColor(120, 60, 30, 110), 2.2, Qt::SolidLine, Qt::RoundCap));
    g.setBrush(Qt::NoBrush);
    g.drawPath(branch);
    blossom(g, {r.width() * 0.81, r.height() * 0.22}, 9, 200);
    blossom(g, {r.width() * 0.68, r.height() * 0.62}, 7, 180);
    blossom(g, {r.width() * 0.92, r.height() * 0.5}, 8, 190);
    blossom(g, {r.width() * 0.62, r.height() * 0.85}, 5, 150);
    blossom(g, {r.width() * 0.88, r.height() * 0.2}, 4, 140);
}

void star(QPainter &g, QPointF c, qreal size, int alpha)
{
    QPainterPath s;
    s.moveTo(c + QPointF(0, -size));
    // With the control point at the centre, each side curves inward, giving a four-pointed sparkle
    // whose tips are size pixels away.
    s.quadTo(c, c + QPointF(size, 0));
    s.quadTo(c, c + QPointF(0, size));
    s.quadTo(c, c + QPointF(-size, 0));
    s.quadTo(c, c + QPointF(0, -size));
    g.setPen(Qt::NoPen);
    g.setBrush(veil(alpha));
    g.drawPath(s);
}

void dusk(QPainter &g, const QRectF &r)
{
    QPainterPath moon;
    const QPointF m(r.width() * 0.78, r.height() * 0.42);
    moon.addEllipse(m, 14, 14);
    QPainterPath bite;
    bite.addEllipse(m + QPointF(6, -5), 12, 12);
    g.setPen(Qt::NoPen);
    g.setBrush(veil(120));
    // Subtracting a 12 px circle offset by (6, -5) from the 14 px moon leaves a crescent open to
    // the upper right.
    g.drawPath(moon.subtracted(bite));
    star(g, {r.width() * 0.62, r.height() * 0.3}, 5, 150);
    star(g, {r.width() * 0.68, r.height() * 0.7}, 3.5, 120);
    star(g, {r.width() * 0.88, r.height() * 0.72}, 4, 140);
    star(g, {r.width() * 0.94, r.height() * 0.3}, 3, 120);
    star(g, {r.width() * 0.56, r.height() * 0.62}, 2.5, 110);
}

}  // namespace

void draw(QPainter &g, int skin, const QRectF &banner)
{
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setClipRect(banner);
    g.translate(banner.topLeft());
    switch (skin) {
    case 0: bamboo(g, banner); break;
    case 1: ocean(g, banner); break;
    case 2: plum(g, banner); break;
    case 3: dusk(g, banner); break;
    }
    g.restore();
}

}  // namespace BannerMotifs
