#include "SkinPieces.h"

#include <QLinearGradient>
#include <QPainterPath>

#include "ArtKit.h"
#include "BannerMotifs.h"
#include "Glyphs.h"

using Art::Palette;

namespace SkinPieces {

namespace {

constexpr int BandHeight = 64;
constexpr int CompactTop = 64;     // compact frame pieces start here in piece 1
constexpr int CompactGloss = 10;   // glossy rows at the top of the compact title strip
constexpr int BannerTop = 2;       // the banner is drawn two rows below the band's top
constexpr int TabsTop = 31;        // the top tabs sit at this row of the band
constexpr int SideTabsTop = 5;     // side tabs sit at this row of the side header
constexpr int ToggleTop = 9;       // user-box toggle row inside the side header

struct Cell {
    int x;
    int width;
};

// Piece 1: the window frame. Rows 0..63 form the normal title band with its corners;
// rows 64..107 serve both the normal sides and bottom and the compact frame, so every
// row that gets stretched vertically is uniform. The window's rounded region trims the corners.
QImage frame(const Palette &p)
{
    QImage image = Art::blank(80, 108);
    QPainter g(&image);
    const int w = Art::area(image).width();
    const int h = Art::area(image).height();
    Art::fillRows(g, QRect(0, 0, w, BandHeight), [&](int y) { return Art::bandColour(p, y); }, 0);
    g.fillRect(QRect(0, CompactTop, w, h - CompactTop), p.frame);
    // The compact title strip gets a short gloss in its top rows only.
    Art::fillRows(g, QRect(0, CompactTop, w, CompactGloss),
                  [&](int y) { return Art::mix(Art::mix(p.accent, Qt::white, 0.55), p.frame, y / double(CompactGloss)); },
                  -CompactTop);
    // Dark rim, and a light line just inside the top of the compact strip.
    g.fillRect(QRect(0, 0, w, 1), p.outline);
    g.fillRect(QRect(0, CompactTop, w, 1), p.outline);
    g.fillRect(QRect(0, h - 1, w, 1), p.outline);
    g.fillRect(QRect(0, 0, 1, h), p.outline);
    g.fillRect(QRect(w - 1, 0, 1, h), p.outline);
    g.fillRect(QRect(1, CompactTop + 1, w - 2, 1), QColor(255, 255, 255, 110));
    return image;
}

// Paints the band rows behind a piece placed at band row top.
void bandBackground(QPainter &g, const QImage &image, const Palette &p, int top)
{
    Art::fillRows(g, Art::area(image), [&](int y) { return Art::bandColour(p, y); }, top);
}

// A hover box behind a title-bar glyph; red for the close button.
void hoverBox(QPainter &g, const QRectF &cell, bool danger)
{
    const QRectF box = cell.adjusted(0.5, 1.5, -0.5, -0.5);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    if (danger) {
        fill.setColorAt(0, QColor(240, 110, 95));
        fill.setColorAt(1, QColor(200, 45, 35));
    } else {
        fill.setColorAt(0, QColor(255, 255, 255, 210));
        fill.setColorAt(1, QColor(255, 255, 255, 120));
    }
    g.setPen(QPen(danger ? QColor(150, 30, 25) : QColor(255, 255, 255, 230), 1));
    g.setBrush(fill);
    g.drawRoundedRect(box, 3, 3);
}

enum class TitleGlyph { Skin, Menu, Minimize, Maximize, Restore, Close, Pin, Pinned };

void titleGlyph(QPainter &g, TitleGlyph which, const QRectF &cell, const QColor &c)
{
    const QPointF m = cell.center();
    switch (which) {
    case TitleGlyph::Skin: Glyph::shirt(g, QRectF(m.x() - 6, m.y() - 4.5, 12, 10), c); break;
    case TitleGlyph::Menu: Glyph::menuLines(g, QRectF(m.x() - 5, m.y() - 4, 10, 8), c); break;
    case TitleGlyph::Minimize: Glyph::minimize(g, QRectF(m.x() - 5, m.y() - 4, 10, 9), c); break;
    case TitleGlyph::Maximize: Glyph::maximize(g, QRectF(m.x() - 5, m.y() - 4.5, 10, 9), c); break;
    case TitleGlyph::Restore: Glyph::restore(g, QRectF(m.x() - 5, m.y() - 5, 10, 10), c); break;
    case TitleGlyph::Close: Glyph::close(g, QRectF(m.x() - 4, m.y() - 4, 8, 8), c, 1.7); break;
    case TitleGlyph::Pin: Glyph::pin(g, QRectF(m.x() - 5, m.y() - 6, 10, 12), c, false); break;
    case TitleGlyph::Pinned: Glyph::pin(g, QRectF(m.x() - 5, m.y() - 6, 10, 12), c, true); break;
    }
}

// A strip of title-bar cells on the band's top rows, each normal or hovered.
QImage titleStrip(const Palette &p, int width, const QList<QPair<Cell, TitleGlyph>> &cells, bool hover)
{
    QImage image = Art::blank(width, 19);
    QPainter g(&image);
    bandBackground(g, image, p, 0);
    g.setRenderHint(QPainter::Antialiasing);
    for (const auto &[cell, glyph] : cells) {
        const QRectF r(cell.x, 0, cell.width, 19);
        const bool danger = glyph == TitleGlyph::Close;
        if (hover)
            hoverBox(g, r, danger);
        const QColor ink = hover && danger ? QColor(Qt::white) : p.ink;
        titleGlyph(g, glyph, r.adjusted(0, 1, 0, 0), ink);
    }
    return image;
}

QImage titleButtonsNormal(const Palette &p)
{
    return titleStrip(p, 126,
                      {{{0, 21}, TitleGlyph::Skin},
                       {{21, 24}, TitleGlyph::Menu},
                       {{45, 24}, TitleGlyph::Minimize},
                       {{69, 24}, TitleGlyph::Maximize},
                       {{93, 33}, TitleGlyph::Close}},
                      false);
}

QImage titleButtonsHover(const Palette &p)
{
    return titleStrip(p, 125,
                      {{{0, 21}, TitleGlyph::Skin},
                       {{20, 24}, TitleGlyph::Menu},
                       {{44, 24}, TitleGlyph::Minimize},
                       {{68, 24}, TitleGlyph::Maximize},
                       {{92, 33}, TitleGlyph::Close}},
                      true);
}

// Puts the given cells of `from` over the same cells of `onto`.
void copyCells(QImage &onto, const QImage &from, const QList<QRect> &cells)
{
    QPainter g(&onto);
    for (const QRect &cell : cells)
        g.drawImage(cell, from, SkinArt::devicePixels(from.devicePixelRatio(), cell));
}

QImage restoreButton(const Palette &p)
{
    QImage normal = titleStrip(p, 48, {{{0, 24}, TitleGlyph::Restore}}, false);
    const QImage hover = titleStrip(p, 48, {{{24, 24}, TitleGlyph::Restore}}, true);
    copyCells(normal, hover, {QRect(24, 0, 24, 19)});
    return normal;
}

QImage onTopButton(const Palette &p)
{
    QImage image = titleStrip(p, 84, {{{0, 21}, TitleGlyph::Pin}, {{42, 21}, TitleGlyph::Pinned}}, false);
    const QImage hover = titleStrip(p, 84, {{{21, 21}, TitleGlyph::Pin}, {{63, 21}, TitleGlyph::Pinned}}, true);
    copyCells(image, hover, {QRect(21, 0, 21, 19), QRect(63, 0, 21, 19)});
    return image;
}

// Piece 4: product name, tagline and the skin's own motif over the band's colours.
QImage banner(const Palette &p, int skin, int width)
{
    QImage image = Art::blank(width, 61);
    QPainter g(&image);
    bandBackground(g, image, p, BannerTop);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    BannerMotifs::draw(g, skin, QRectF(0, 0, width, 61));

    // Logo disc with a play mark.
    const QRectF disc(12, 8, 30, 30);
    QRadialGradient shine(disc.center() - QPointF(5, 6), 24);
    shine.setColorAt(0, Qt::white);
    shine.setColorAt(1, Art::mix(p.accent, Qt::black, 0.15));
    g.setPen(QPen(p.outline, 1));
    g.setBrush(shine);
    g.drawEllipse(disc);
    Glyph::play(g, disc.adjusted(11, 9, -8, -9), Art::mix(p.accent, Qt::black, 0.5));

    QFont name = Art::labelFont(22, true);
    name.setItalic(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    g.setFont(name);
    const QRectF nameBox(48, 4, 150, 30);
    Art::shadowedText(g, nameBox, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zorbidud"),
                      Art::mix(p.accent, Qt::black, 0.55), QColor(255, 255, 255, 170));

    const QString tagline = Art::words().tagline;
    g.setFont(Art::fittedFont(tagline, 11, qMin(170, width - 52)));
    g.setPen(Art::mix(p.accent, Qt::black, 0.6));
    g.drawText(QRectF(49, 32, 170, 14), Qt::AlignLeft | Qt::AlignVCenter, tagline);
    return image;
}

// Paints the side header's rows behind a piece placed at header row top.
void headerBackground(QPainter &g, const QImage &image, const Palette &p, int top)
{
    Art::fillRows(g, Art::area(image), [&](int y) { return Art::headerColour(p, y); }, top);
}

// Piece 5: user-box toggle; cells: collapsed hover, open hover, collapsed, open.
QImage userBoxToggle(const Palette &p)
{
    QImage image = Art::blank(40, 10);
    QPainter g(&image);
    headerBackground(g, image, p, ToggleTop);
    g.setRenderHint(QPainter::Antialiasing);
    const struct {
        int x;
        bool up;
        bool hover;
    } cells[] = {{0, false, true}, {10, true, true}, {20, false, false}, {30, true, false}};
    for (const auto &c : cells) {
        const QRectF r(c.x, 0, 10, 10);
        if (c.hover) {
            g.setPen(Qt::NoPen);
            g.setBrush(p.accent);
            g.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        }
        Glyph::chevron(g, r.adjusted(2.5, 2.5, -2.5, -2.5), c.hover ? QColor(Qt::white) : p.ink, c.up);
    }
    return image;
}

// A tab face: rounded top corners, active tabs lighter and framed.
void tabFace(QPainter &g, const QRectF &r, const Palette &p, bool active)
{
    QPainterPath face;
    face.addRoundedRect(r.adjusted(0, 0, 0, 6), 5, 5);
    QPainterPath clip;
    clip.addRect(r);
    face = face.intersected(clip);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    if (active) {
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(1, p.panel);
        g.setPen(QPen(p.outline, 1));
    } else {
        fill.setColorAt(0, QColor(255, 255, 255, 95));
        fill.setColorAt(1, QColor(255, 255, 255, 30));
        g.setPen(QPen(QColor(255, 255, 255, 120), 1));
    }
    g.setBrush(fill);
    g.drawPath(face);
}

enum class TabIcon { Screen, Play };

// One top tab, 120 x 32, with its icon and label.
void topTab(QPainter &g, int x, const Palette &p, const QString &label, TabIcon icon, bool active)
{
    const QRectF r(x + 3.5, 3.5, 113, 29);
    tabFace(g, r, p, active);
    const QColor ink = active ? Art::mix(p.accent, Qt::black, 0.62) : Art::mix(p.accent, Qt::black, 0.5);
    const QRectF iconBox(x + 18, 11, 16, 14);
    if (icon == TabIcon::Screen) {
        Glyph::screen(g, iconBox, ink);
    } else {
        g.setPen(QPen(ink, 1.3));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRectF(x + 19, 10.5, 14, 14));
        Glyph::play(g, QRectF(x + 24, 14, 6.5, 7), ink);
    }
    const QRectF text(x + 38, 4, 74, 28);
    g.setFont(Art::fittedFont(label, 15, text.width(), active));
    Art::shadowedText(g, text, Qt::AlignLeft | Qt::AlignVCenter, label, ink,
                      active ? QColor(255, 255, 255, 200) : QColor(255, 255, 255, 90));
}

// Pieces 8 and 9: the portal tab and the playback tab, one of them active.
QImage topTabs(const Palette &p, bool playbackActive)
{
    QImage image = Art::blank(240, 32);
    QPainter g(&image);
    bandBackground(g, image, p, TabsTop);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    topTab(g, 0, p, Art::words().portalTab, TabIcon::Screen, !playbackActive);
    topTab(g, 120, p, Art::words().playbackTab, TabIcon::Play, playbackActive);
    return image;
}

// Piece 10: side tabs; cells: tasks active, list inactive, list active, tasks inactive.
QImage sideTabs(const Palette &p)
{
    QImage image = Art::blank(228, 20);
    QPainter g(&image);
    headerBackground(g, image, p, SideTabsTop);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    const Art::Words &words = Art::words();
    const struct {
        int x;
        QString label;
        bool active;
    } cells[] = {{0, words.tasksTab, true}, {57, words.localTab, false}, {114, words.localTab, true},
                 {171, words.tasksTab, false}};
    for (const auto &c : cells) {
        const QRectF r(c.x + 0.5, 1.5, 56, 19);
        if (c.active) {
            tabFace(g, r, p, true);
        }
        g.setFont(Art::fittedFont(c.label, 12, 55, c.active));
        g.setPen(c.active ? Art::mix(p.accent, Qt::black, 0.65) : Art::mix(p.accent, Qt::black, 0.35));
        g.drawText(QRectF(c.x, 2, 57, 18), Qt::AlignCenter, c.label);
    }
    return image;
}

// Piece 11: the side header's background slice.
QImage sideHeader(const Palette &p)
{
    QImage image = Art::blank(3, 25);
    QPainter g(&image);
    headerBackground(g, image, p, 0);
    return image;
}

// Piece 12: side-panel toggle; x 0 while the panel shows (arrow to the right), x 8 when hidden.
QImage sideToggle(const Palette &p)
{
    QImage image = Art::blank(14, 83);
    image.fill(p.panel);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    for (int x : {0, 8}) {
        const QRectF r(x + 0.5, 0.5, 5, 82);
        QLinearGradient fill(r.topLeft(), r.topRight());
        fill.setColorAt(0, Art::mix(p.accent, Qt::white, 0.2));
        fill.setColorAt(1, Art::mix(p.accent, Qt::black, 0.22));
        g.setPen(QPen(p.outline, 1));
        g.setBrush(fill);
        g.drawRoundedRect(r, 2.5, 2.5);
        Glyph::triangle(g, QRectF(x + 1.2, 36.5, 3.6, 10), Qt::white, x == 0);
    }
    return image;
}

}  // namespace

QImage make(int skin, int piece)
{
    const SkinArt::Skin &s = SkinArt::skins()[skin];
    const Palette p(s);
    switch (piece) {
    case 1: return frame(p);
    case 2: return titleButtonsNormal(p);
    case 3: return titleButtonsHover(p);
    case 4: return banner(p, skin, s.bannerWidth);
    case 5: return userBoxToggle(p);
    case 6: return restoreButton(p);
    case 7: return onTopButton(p);
    case 8: return topTabs(p, false);
    case 9: return topTabs(p, true);
    case 10: return sideTabs(p);
    case 11: return sideHeader(p);
    case 12: return sideToggle(p);
    }
    return {};
}

}  // namespace SkinPieces
