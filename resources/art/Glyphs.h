#pragma once
// Anti-aliased vector glyphs of the title bar, the side panel and the transport bar.
// Each draws into the given square-ish box in one colour.
#include <QColor>
#include <QPainter>
#include <QRectF>

namespace Glyph {

void shirt(QPainter &p, const QRectF &box, const QColor &c);         // skin menu
void menuLines(QPainter &p, const QRectF &box, const QColor &c);     // main menu
void minimize(QPainter &p, const QRectF &box, const QColor &c);
void maximize(QPainter &p, const QRectF &box, const QColor &c);
void restore(QPainter &p, const QRectF &box, const QColor &c);
void close(QPainter &p, const QRectF &box, const QColor &c, qreal width);
void pin(QPainter &p, const QRectF &box, const QColor &c, bool pinned);
void chevron(QPainter &p, const QRectF &box, const QColor &c, bool up);
void triangle(QPainter &p, const QRectF &box, const QColor &c, bool pointsRight);
void play(QPainter &p, const QRectF &box, const QColor &c);
void pause(QPainter &p, const QRectF &box, const QColor &c);
void stop(QPainter &p, const QRectF &box, const QColor &c);
void speaker(QPainter &p, const QRectF &box, const QColor &c, bool muted);
void fullscreen(QPainter &p, const QRectF &box, const QColor &c);
void folder(QPainter &p, const QRectF &box, const QColor &c);
void sliders(QPainter &p, const QRectF &box, const QColor &c);
void power(QPainter &p, const QRectF &box, const QColor &c);
void note(QPainter &p, const QRectF &box, const QColor &c);
void gamepad(QPainter &p, const QRectF &box, const QColor &c);
void screen(QPainter &p, const QRectF &box, const QColor &c);

}  // namespace Glyph
