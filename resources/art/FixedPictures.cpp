/*
 * Draws the pictures that do not change with the skin, each on an Art::blank image so it follows
 * the current Art scale: transport-bar buttons, slider thumbs and track, the video placeholder,
 * title badges, a loading spinner and the application icon. Buttons are built in layers. A
 * background comes first: a gradient disc for the main buttons, or a pad for hovered and armed
 * flat buttons. Then face() draws a Glyph in the colour for that look. transportSlot and picture
 * map a slot number or SkinArt::Picture value to one of these builders and return a null QImage
 * for anything unlisted. The placeholder and badges read Art::words(), so setWords must come
 * first.
 */
#include "FixedPictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include "ArtKit.h"
#include "Glyphs.h"

namespace FixedPictures {

namespace {

const QColor Slate(58, 68, 82);      // glyph colour at rest
const QColor Hovered(24, 112, 204);  // glyph colour under the pointer
const QColor Armed(214, 52, 40);     // shutdown armed

enum class Face { Play, Pause, Stop, Speaker, Muted, Fullscreen, Folder, Sliders, Power };

// The round main button of the bar (play and pause).
void roundButton(QPainter &g, const QRectF &r, bool hover)
{
    // The radial centre is shifted up by 30% of the height, with a radius of 75% of the width, so
    // the disc is lightest near its top.
    QRadialGradient fill(r.center() - QPointF(0, r.height() * 0.3), r.width() * 0.75);
    fill.setColorAt(0, hover ? QColor(110, 185, 255) : QColor(120, 132, 148));
    fill.setColorAt(1, hover ? QColor(20, 96, 190) : QColor(44, 52, 64));
    g.setPen(QPen(hover ? QColor(14, 70, 140) : QColor(30, 36, 44), 1));
    g.setBrush(fill);
    g.drawEllipse(r);
    // Gloss over the upper half.
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 120));
    gloss.setColorAt(1, QColor(255, 255, 255, 10));
    g.setPen(Qt::NoPen);
    g.setBrush(gloss);
    // The gloss ellipse is inset 3 px at the sides and covers the upper half of the disc.
    g.drawEllipse(QRectF(r.left() + 3, r.top() + 1.5, r.width() - 6, r.height() * 0.5));
}

// The soft square behind a hovered flat button, or a reddish one behind an armed button.
void pad(QPainter &g, const QRectF &r, bool warning)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    // Both stops keep alpha 235, so the pad is nearly opaque. A warning pad uses reds instead of
    // the blue-white pair.
    fill.setColorAt(0, warning ? QColor(255, 236, 232, 235) : QColor(255, 255, 255, 235));
    fill.setColorAt(1, warning ? QColor(250, 200, 190, 235) : QColor(225, 236, 248, 235));
    g.setPen(QPen(warning ? QColor(214, 110, 96) : QColor(120, 160, 210), 1));
    g.setBrush(fill);
    g.drawRoundedRect(r, 3, 3);
}

void face(QPainter &g, Face f, const QRectF &box, const QColor &c)
{
    switch (f) {
    case Face::Play: Glyph::play(g, box, c); break;
    case Face::Pause: Glyph::pause(g, box, c); break;
    case Face::Stop: Glyph::stop(g, box, c); break;
    // Speaker and Muted share one glyph and differ only by its muted flag.
    case Face::Speaker: Glyph::speaker(g, box, c, false); break;
    case Face::Muted: Glyph::speaker(g, box, c, true); break;
    case Face::Fullscreen: Glyph::fullscreen(g, box, c); break;
    case Face::Folder: Glyph::folder(g, box, c); break;
    case Face::Sliders: Glyph::sliders(g, box, c); break;
    case Face::Power: Glyph::power(g, box, c); break;
    }
}

QImage mainButton(Face f, bool hover)
{
    QImage image = Art::blank(26, 23);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(2.5, 0.5, 21, 21);
    roundButton(g, disc, hover);
    // The play box starts one pixel further right than the pause box and is one pixel taller. Both
    // sit inside the 21 px disc at (2.5, 0.5).
    const QRectF glyph = f == Face::Play ? QRectF(10, 6, 8, 10) : QRectF(9, 6.5, 8, 9);
    face(g, f, glyph, Qt::white);
    return image;
}

enum class Look { Rest, Hover, Armed };

QImage flatButton(Face f, Look look, const QSize &size, const QRectF &glyph)
{
    QImage image = Art::blank(size.width(), size.height());
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    if (look != Look::Rest)
        pad(g, QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), look == Look::Armed);
    // Rest, Hover and Armed map to slate, blue and red ink. Only Rest has no pad behind it.
    const QColor ink = look == Look::Rest ? Slate : look == Look::Hover ? Hovered : Armed;
    face(g, f, glyph, ink);
    return image;
}

QImage wideButton(Face f, Look look)
{
    // Stop gets a smaller 9 x 9 box; every other wide face uses 12 x 12 on the same 26 x 23
    // canvas.
    const QRectF glyph = f == Face::Stop ? QRectF(8.5, 7, 9, 9) : QRectF(7, 5.5, 12, 12);
    return flatButton(f, look, {26, 23}, glyph);
}

QImage muteButton(Face f, Look look)
{
    return flatButton(f, look, {18, 15}, QRectF(3, 2.5, 12, 10));
}

QImage seekThumb()
{
    QImage image = Art::blank(13, 7);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 7);
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, QColor(170, 182, 196));
    g.setPen(QPen(QColor(70, 84, 100), 1));
    g.setBrush(fill);
    g.drawRoundedRect(QRectF(0.5, 0.5, 12, 6), 3, 3);
    g.setPen(QPen(QColor(70, 84, 100, 160), 1));
    // Three short vertical lines in the middle of the 13 x 7 thumb serve as its grip.
    for (qreal x : {4.5, 6.5, 8.5})
        g.drawLine(QPointF(x, 2), QPointF(x, 5));
    return image;
}

QImage volumeTrack()
{
    QImage image = Art::blank(70, 13);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    // A rising wedge behind a groove; the fill bar lies over the groove at (4, 5).
    QPainterPath wedge;
    // The triangle (4, 11), (66, 11), (66, 2) rises from left to right behind the groove, hinting
    // that volume grows to the right.
    wedge.moveTo(4, 11);
    wedge.lineTo(66, 11);
    wedge.lineTo(66, 2);
    wedge.closeSubpath();
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(58, 68, 82, 45));
    g.drawPath(wedge);
    QLinearGradient groove(0, 5, 0, 10);
    groove.setColorAt(0, QColor(120, 130, 142));
    groove.setColorAt(1, QColor(235, 240, 246));
    g.setPen(QPen(QColor(90, 100, 114), 1));
    g.setBrush(groove);
    g.drawRoundedRect(QRectF(3.5, 4.5, 63, 6), 3, 3);
    return image;
}

QImage volumeThumb()
{
    QImage image = Art::blank(13, 13);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    // The radial centre at (5, 4) sits up and left of the disc's centre (6.5, 6.5), giving an
    // off-centre highlight.
    QRadialGradient fill(QPointF(5, 4), 8);
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, QColor(160, 174, 190));
    g.setPen(QPen(QColor(60, 74, 92), 1));
    g.setBrush(fill);
    g.drawEllipse(QRectF(1.5, 1.5, 10, 10));
    g.setPen(Qt::NoPen);
    g.setBrush(Hovered);
    g.drawEllipse(QPointF(6.5, 6.5), 1.6, 1.6);
    return image;
}

QImage placeholder()
{
    QImage image = Art::blank(130, 67);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    const QRectF card(0.5, 0.5, 129, 66);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, QColor(64, 72, 86));
    fill.setColorAt(1, QColor(22, 26, 32));
    g.setPen(QPen(QColor(110, 122, 140), 1));
    g.setBrush(fill);
    g.drawRoundedRect(card, 8, 8);
    // The play disc on the card is always drawn in its hovered colours.
    roundButton(g, QRectF(10.5, 17.5, 32, 32), true);
    Glyph::play(g, QRectF(22, 26, 13, 15), Qt::white);
    g.setFont(Art::labelFont(17, true));
    g.setPen(Qt::white);
    g.drawText(QRectF(50, 12, 78, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zorbidud"));
    const QString clickToPlay = Art::words().clickToPlay;
    // The caption starts at 12 px and shrinks until it fits 76 px, so longer translations still
    // fit the card.
    g.setFont(Art::fittedFont(clickToPlay, 12, 76));
    g.setPen(QColor(180, 196, 214));
    g.drawText(QRectF(51, 36, 78, 18), Qt::AlignLeft | Qt::AlignVCenter, clickToPlay);
    return image;
}

// A small translucent pill with an icon and a two-character label, for the title band.
QImage titleBadge(void (*icon)(QPainter &, const QRectF &, const QColor &), const QString &label)
{
    QImage image = Art::blank(44, 18);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    g.setPen(QPen(QColor(255, 255, 255, 170), 1));
    g.setBrush(QColor(255, 255, 255, 70));
    // A corner radius of 8.5, half the 17 px height, makes both ends fully round.
    g.drawRoundedRect(QRectF(0.5, 0.5, 43, 17), 8.5, 8.5);
    const QColor ink(40, 48, 58);
    // icon must have the same signature as Glyph::note and Glyph::gamepad. Gamepad clears its
    // holes right through this pill, so they show as transparent.
    icon(g, QRectF(5, 3.5, 11, 11), ink);
    g.setFont(Art::fittedFont(label, 12, 25));
    g.setPen(ink);
    g.drawText(QRectF(17, 0, 25, 18), Qt::AlignCenter, label);
    return image;
}

QImage loadingSpinner()
{
    QImage image = Art::blank(32, 32);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.translate(16, 16);
    // Twelve spokes 30 degrees apart complete the circle. Alpha rises by 18 per spoke, from 40 to
    // 238, so the spokes fade around it.
    for (int i = 0; i < 12; ++i) {
        g.setPen(QPen(QColor(24, 112, 204, 40 + i * 18), 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(0, -8), QPointF(0, -13));
        // Rotating after each spoke lets every spoke use the same line from 8 to 13 px above the
        // centre.
        g.rotate(30);
    }
    return image;
}

}  // namespace

void paintAppIcon(QPainter &g)
{
    g.setRenderHint(QPainter::Antialiasing);
    // The 240 px tile is inset 8 px on the 256 canvas, leaving room for the 4 px outline.
    const QRectF tile(8, 8, 240, 240);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, QColor(120, 210, 90));
    fill.setColorAt(0.5, QColor(40, 160, 200));
    fill.setColorAt(1, QColor(30, 70, 170));
    g.setPen(QPen(QColor(20, 50, 110), 4));
    g.setBrush(fill);
    g.drawRoundedRect(tile, 48, 48);
    // Film ring with sprocket holes.
    const QPointF c(128, 132);
    g.setPen(QPen(QColor(255, 255, 255, 235), 14));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(c, 82, 82);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 255, 255, 200));
    for (int i = 0; i < 8; ++i) {
        // Eight holes at 45 degree steps, offset by 22.5 degrees, sit at radius 60, inside the 14
        // px ring at radius 82.
        const qreal a = qDegreesToRadians(i * 45.0 + 22.5);
        g.drawEllipse(c + QPointF(qCos(a), qSin(a)) * 60, 9, 9);
    }
    g.setBrush(Qt::white);
    QPainterPath play;
    play.moveTo(106, 92);
    play.lineTo(172, 132);
    play.lineTo(106, 172);
    play.closeSubpath();
    // The white triangle is both filled and stroked with a 10 px round-join pen, which rounds its
    // corners.
    g.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPath(play);
    // Gloss over the top of the tile.
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(16, 14, 224, 110), 42, 42);
    QLinearGradient shine(0, 14, 0, 124);
    shine.setColorAt(0, QColor(255, 255, 255, 110));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    g.setPen(Qt::NoPen);
    g.setBrush(shine);
    g.drawPath(gloss);
}

QImage appIcon(int size)
{
    QImage image = Art::blank(size, size);
    QPainter g(&image);
    // The scale maps the 256 design to the requested size; 48 gives 0.1875.
    g.scale(size / 256.0, size / 256.0);
    paintAppIcon(g);
    return image;
}

QImage transportSlot(int slot)
{
    // Each slot is a fixed face and state pair. Rest and hover versions are not adjacent, for
    // example pause is at 1 and 4, and slot 16 is the only armed look.
    switch (slot) {
    case 0: return wideButton(Face::Folder, Look::Rest);
    case 1: return mainButton(Face::Pause, false);
    case 2: return mainButton(Face::Play, false);
    case 3: return wideButton(Face::Stop, Look::Rest);
    case 4: return mainButton(Face::Pause, true);
    case 5: return mainButton(Face::Play, true);
    case 6: return wideButton(Face::Stop, Look::Hover);
    case 7: return muteButton(Face::Speaker, Look::Rest);
    case 8: return muteButton(Face::Muted, Look::Rest);
    case 9: return muteButton(Face::Speaker, Look::Hover);
    case 10: return muteButton(Face::Muted, Look::Hover);
    case 11: return wideButton(Face::Fullscreen, Look::Rest);
    case 12: return wideButton(Face::Fullscreen, Look::Hover);
    case 13: return wideButton(Face::Folder, Look::Hover);
    case 14: return wideButton(Face::Sliders, Look::Rest);
    case 15: return wideButton(Face::Sliders, Look::Hover);
    case 16: return wideButton(Face::Power, Look::Armed);
    case 17: return wideButton(Face::Power, Look::Rest);
    }
    return {};
}

QImage picture(SkinArt::Picture which)
{
    using SkinArt::Picture;
    switch (which) {
    case Picture::SeekThumb: return seekThumb();
    case Picture::VolumeTrack: return volumeTrack();
    case Picture::VolumeThumb: return volumeThumb();
    case Picture::Placeholder: return placeholder();
    case Picture::MusicBox: return titleBadge(Glyph::note, Art::words().music);
    case Picture::Games: return titleBadge(Glyph::gamepad, Art::words().games);
    case Picture::Loading: return loadingSpinner();
    case Picture::Icon256: return appIcon(256);
    case Picture::Icon48: return appIcon(48);
    }
    return {};
}

}  // namespace FixedPictures
