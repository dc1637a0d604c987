/*
 * Draws vector glyphs into a box the caller chooses, in a colour the caller chooses. Most shapes
 * use unit coordinates through at(), so they stretch with the box while pen widths stay in pixels.
 * The functions set the pen, brush and sometimes the composition mode directly on the painter.
 * Only pin saves and restores the painter, and gamepad resets the composition mode to SourceOver.
 * Antialiasing is left to the caller.
 */
#include "Glyphs.h"

#include <QPainterPath>
#include <QtMath>

namespace Glyph {

namespace {
QPen linePen(const QColor &c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Maps unit coordinates (0..1) of the box to a point.
QPointF at(const QRectF &b, qreal ux, qreal uy)
{
    // For example, the box (10, 6, 8, 10) at (0.5, 0.5) gives (14, 11).
    return {b.left() + ux * b.width(), b.top() + uy * b.height()};
}
}  // namespace

void shirt(QPainter &p, const QRectF &b, const QColor &c)
{
    QPainterPath path;
    path.moveTo(at(b, 0.34, 0.0));
    // The quadratic curve dips to 22% of the height between the shoulders, forming the collar.
    path.quadTo(at(b, 0.5, 0.22), at(b, 0.66, 0.0));
    path.lineTo(at(b, 1.0, 0.22));
    path.lineTo(at(b, 0.86, 0.48));
    path.lineTo(at(b, 0.76, 0.42));
    path.lineTo(at(b, 0.76, 1.0));
    path.lineTo(at(b, 0.24, 1.0));
    path.lineTo(at(b, 0.24, 0.42));
    path.lineTo(at(b, 0.14, 0.48));
    path.lineTo(at(b, 0.0, 0.22));
    path.closeSubpath();
    p.setPen(linePen(c, 1.0));
    // The fill reuses the colour at alpha 70, so the outline stands out against a lighter body.
    p.setBrush(QColor(c.red(), c.green(), c.blue(), 70));
    p.drawPath(path);
}

void menuLines(QPainter &p, const QRectF &b, const QColor &c)
{
    p.setPen(linePen(c, 1.6));
    for (qreal uy : {0.1, 0.5, 0.9})
        p.drawLine(at(b, 0.0, uy), at(b, 1.0, uy));
}

void minimize(QPainter &p, const QRectF &b, const QColor &c)
{
    // For a QRectF, bottom() is top plus height, so the 2 px bar ends flush with the box's lower
    // edge.
    p.fillRect(QRectF(b.left(), b.bottom() - 2, b.width(), 2), c);
}

void maximize(QPainter &p, const QRectF &b, const QColor &c)
{
    p.setPen(QPen(c, 1.0));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the 1 px outline sharp. The 2 px top strip reads as a title bar.
    p.drawRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
    p.fillRect(QRectF(b.left(), b.top(), b.width(), 2), c);
}

void restore(QPainter &p, const QRectF &b, const QColor &c)
{
    // Both squares are 72% of the width: one in the upper right, the other in the lower left,
    // overlapping.
    const qreal s = b.width() * 0.72;
    const QRectF back(b.right() - s, b.top(), s, s);
    const QRectF front(b.left(), b.bottom() - s, s, s);
    p.setPen(QPen(c, 1.0));
    p.setBrush(Qt::NoBrush);
    // Only the visible part of the back square is traced, starting where its left side meets the
    // front square's top and ending at the front square's right edge, so the hidden corner is not
    // drawn.
    p.drawPolyline(QPolygonF({QPointF(back.left() + 0.5, front.top()), QPointF(back.left() + 0.5, back.top() + 0.5),
                              QPointF(back.right() - 0.5, back.top() + 0.5),
                              QPointF(back.right() - 0.5, back.bottom() - 0.5),
                              QPointF(front.right(), back.bottom() - 0.5)}));
    p.drawRect(front.adjusted(0.5, 0.5, -0.5, -0.5));
    p.fillRect(QRectF(front.left(), front.top(), front.width(), 2), c);
}

void close(QPainter &p, const QRectF &b, const QColor &c, qreal width)
{
    p.setPen(linePen(c, width));
    p.drawLine(b.topLeft(), b.bottomRight());
    p.drawLine(b.topRight(), b.bottomLeft());
}

void pin(QPainter &p, const QRectF &b, const QColor &c, bool pinned)
{
    p.save();
    // Translating to the centre makes the 45 degree tilt of an unpinned pin turn about its middle.
    p.translate(b.center());
    if (!pinned)
        p.rotate(45);
    const qreal h = b.height();
    const qreal w = b.width() * 0.55;
    QPainterPath head;
    // The head fills the top 42% of the height. The crossbar sits at 6% above the centre, and the
    // needle runs from it down to the bottom edge.
    head.addRoundedRect(QRectF(-w / 2, -h / 2, w, h * 0.42), 1.2, 1.2);
    p.setPen(linePen(c, 1.0));
    // A pinned head is filled solid, while an unpinned one gets a faint alpha 60 fill.
    p.setBrush(pinned ? c : QColor(c.red(), c.green(), c.blue(), 60));
    p.drawPath(head);
    p.drawLine(QPointF(-w * 0.9, -h * 0.06), QPointF(w * 0.9, -h * 0.06));
    p.setPen(linePen(c, 1.3));
    p.drawLine(QPointF(0, -h * 0.06), QPointF(0, h / 2));
    p.restore();
}

void chevron(QPainter &p, const QRectF &b, const QColor &c, bool up)
{
    // An up chevron has its ends at 72% of the height and its tip at 28%; a down chevron swaps
    // them.
    const qreal top = up ? 0.72 : 0.28;
    const qreal tip = up ? 0.28 : 0.72;
    p.setPen(linePen(c, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({at(b, 0.0, top), at(b, 0.5, tip), at(b, 1.0, top)}));
}

void triangle(QPainter &p, const QRectF &b, const QColor &c, bool pointsRight)
{
    QPolygonF t = pointsRight ? QPolygonF({at(b, 0, 0), at(b, 1, 0.5), at(b, 0, 1)})
                              : QPolygonF({at(b, 1, 0), at(b, 0, 0.5), at(b, 1, 1)});
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(t);
}

void play(QPainter &p, const QRectF &b, const QColor &c)
{
    QPainterPath path;
    // Starting at 12% of the width insets the left edge. The 1.2 px round-join pen then softens
    // the corners.
    path.moveTo(at(b, 0.12, 0.0));
    path.lineTo(at(b, 1.0, 0.5));
    path.lineTo(at(b, 0.12, 1.0));
    path.closeSubpath();
    p.setPen(linePen(c, 1.2));
    p.setBrush(c);
    p.drawPath(path);
}

void pause(QPainter &p, const QRectF &b, const QColor &c)
{
    // Each bar is 32% of the width with an 8% margin outside it, leaving a 20% gap between the two
    // bars.
    const qreal bar = b.width() * 0.32;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(b.left() + b.width() * 0.08, b.top(), bar, b.height()), 1, 1);
    p.drawRoundedRect(QRectF(b.right() - b.width() * 0.08 - bar, b.top(), bar, b.height()), 1, 1);
}

void stop(QPainter &p, const QRectF &b, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(b, 1.5, 1.5);
}

void speaker(QPainter &p, const QRectF &b, const QColor &c, bool muted)
{
    QPainterPath body;
    body.moveTo(at(b, 0.0, 0.33));
    body.lineTo(at(b, 0.22, 0.33));
    body.lineTo(at(b, 0.5, 0.05));
    body.lineTo(at(b, 0.5, 0.95));
    body.lineTo(at(b, 0.22, 0.67));
    body.lineTo(at(b, 0.0, 0.67));
    body.closeSubpath();
    p.setPen(linePen(c, 1.0));
    p.setBrush(c);
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    if (muted) {
        p.setPen(linePen(QColor(210, 50, 40), 1.5));
        p.drawLine(at(b, 0.64, 0.3), at(b, 0.98, 0.7));
        p.drawLine(at(b, 0.98, 0.3), at(b, 0.64, 0.7));
        // A muted speaker gets a red cross instead of sound arcs.
        return;
    }
    p.setPen(linePen(c, 1.2));
    const QPointF centre = at(b, 0.5, 0.5);
    for (qreal r : {b.width() * 0.22, b.width() * 0.42}) {
        const QRectF arc(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        // The angles are in sixteenths of a degree. Starting at -50 and spanning 100 draws an arc
        // opening to the right, centred on the speaker's right edge.
        p.drawArc(arc, -50 * 16, 100 * 16);
    }
}

void fullscreen(QPainter &p, const QRectF &b, const QColor &c)
{
    p.setPen(linePen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    // Each corner bracket runs 34% of the side along both edges.
    const qreal k = 0.34;
    p.drawPolyline(QPolygonF({at(b, 0, k), at(b, 0, 0), at(b, k, 0)}));
    p.drawPolyline(QPolygonF({at(b, 1 - k, 0), at(b, 1, 0), at(b, 1, k)}));
    p.drawPolyline(QPolygonF({at(b, 1, 1 - k), at(b, 1, 1), at(b, 1 - k, 1)}));
    p.drawPolyline(QPolygonF({at(b, k, 1), at(b, 0, 1), at(b, 0, 1 - k)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(c.red(), c.green(), c.blue(), 110));
    p.drawRect(QRectF(at(b, 0.3, 0.3), at(b, 0.7, 0.7)));
}

void folder(QPainter &p, const QRectF &b, const QColor &c)
{
    QPainterPath back;
    back.moveTo(at(b, 0, 0.1));
    back.lineTo(at(b, 0.36, 0.1));
    back.lineTo(at(b, 0.46, 0.24));
    back.lineTo(at(b, 0.94, 0.24));
    back.lineTo(at(b, 0.94, 1));
    back.lineTo(at(b, 0, 1));
    back.closeSubpath();
    p.setPen(linePen(c, 1.0));
    p.setBrush(QColor(c.red(), c.green(), c.blue(), 90));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(at(b, 0.1, 0.42));
    front.lineTo(at(b, 1.0, 0.42));
    // The front flap's right edge slants in from 100% to 90% of the width, so it looks tilted open
    // over the back.
    front.lineTo(at(b, 0.9, 1));
    front.lineTo(at(b, 0, 1));
    front.closeSubpath();
    p.setBrush(c);
    p.drawPath(front);
}

void sliders(QPainter &p, const QRectF &b, const QColor &c)
{
    const qreal rows[] = {0.15, 0.5, 0.85};
    const qreal knobs[] = {0.68, 0.3, 0.58};
    for (int i = 0; i < 3; ++i) {
        p.setPen(linePen(c, 1.2));
        p.drawLine(at(b, 0, rows[i]), at(b, 1, rows[i]));
        p.setPen(linePen(c, 1.0));
        // The knobs are filled white after their line is drawn, so each knob hides the line
        // beneath it.
        p.setBrush(Qt::white);
        const QPointF k = at(b, knobs[i], rows[i]);
        p.drawEllipse(k, 2.3, 2.3);
    }
}

void power(QPainter &p, const QRectF &b, const QColor &c)
{
    p.setPen(linePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = b.adjusted(1, 1.5, -1, -0.5);
    // Starting at 120 degrees and spanning 300 leaves a 60 degree gap centred on the top, where
    // the stem runs from the top edge to 45% of the height.
    p.drawArc(ring, 120 * 16, 300 * 16);
    p.drawLine(at(b, 0.5, 0.0), at(b, 0.5, 0.45));
}

void note(QPainter &p, const QRectF &b, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(at(b, 0.0, 0.68), at(b, 0.38, 1.0)));
    p.drawEllipse(QRectF(at(b, 0.58, 0.56), at(b, 0.96, 0.88)));
    p.setPen(linePen(c, 1.3));
    p.drawLine(at(b, 0.36, 0.84), at(b, 0.36, 0.1));
    p.drawLine(at(b, 0.94, 0.72), at(b, 0.94, 0.0));
    p.setPen(linePen(c, 2.0));
    // The 2 px beam joins the two stems, rising slightly toward the right one.
    p.drawLine(at(b, 0.36, 0.12), at(b, 0.94, 0.02));
}

void gamepad(QPainter &p, const QRectF &b, const QColor &c)
{
    QPainterPath body;
    body.addRoundedRect(b.adjusted(0, b.height() * 0.12, 0, -b.height() * 0.08), b.height() * 0.4,
                        b.height() * 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(body);
    const QColor hole(0, 0, 0, 0);
    // Clear mode erases every pixel it covers, whatever the source colour, so the d-pad cross and
    // two buttons become transparent holes through the body and anything beneath it.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRectF(at(b, 0.17, 0.48), QSizeF(b.width() * 0.24, 1.6)), hole);
    p.fillRect(QRectF(at(b, 0.28, 0.34), QSizeF(1.6, b.height() * 0.34)), hole);
    p.drawEllipse(at(b, 0.7, 0.42), 1.2, 1.2);
    p.drawEllipse(at(b, 0.82, 0.58), 1.2, 1.2);
    // Resetting the mode makes later painting blend normally again.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void screen(QPainter &p, const QRectF &b, const QColor &c)
{
    p.setPen(linePen(c, 1.2));
    p.setBrush(QColor(c.red(), c.green(), c.blue(), 60));
    p.drawRoundedRect(QRectF(at(b, 0, 0.08), at(b, 1, 0.78)), 1.5, 1.5);
    p.drawLine(at(b, 0.3, 0.98), at(b, 0.7, 0.98));
    p.drawLine(at(b, 0.5, 0.78), at(b, 0.5, 0.98));
    // The triangle in the middle of the screen reuses the play-direction triangle at a quarter of
    // the box's size.
    triangle(p, QRectF(at(b, 0.4, 0.24), at(b, 0.64, 0.62)), c, true);
}

}  // namespace Glyph
