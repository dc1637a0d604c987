#pragma once
// Colours, fonts and painting helpers shared by every picture of the skin artwork.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <functional>

#include "SkinArt.h"

namespace Art {

// Blend of a and b; t = 0 gives a, t = 1 gives b.
QColor mix(const QColor &a, const QColor &b, double t);

// The derived colours of one skin.
struct Palette {
    explicit Palette(const SkinArt::Skin &skin);
    QColor panel;
    QColor accent;
    QColor outline;  // dark edge of the window frame
    QColor frame;    // sides and bottom of the window frame
    QColor ink;      // glyphs and labels drawn on the title band
};

// Colour of row y (0..63) of the title band.
QColor bandColour(const Palette &p, int y);
// Colour of row y (0..24) of the side header bar.
QColor headerColour(const Palette &p, int y);

// Paints every row of rect with rowColour(row + rowOffset).
void fillRows(QPainter &painter, const QRect &rect, const std::function<QColor(int)> &rowColour,
              int rowOffset);

// Draws every following picture with this many device pixels per pixel (1, or 2 for the
// "@2x" pictures of screens that double their pixels). Painting stays in plain pixels.
void setScale(int devicePixelsPerPixel);

// A fully transparent ARGB picture of the given size, at the current scale.
QImage blank(int width, int height);
// The whole picture in plain pixels, whatever its scale.
QRect area(const QImage &image);

// Registers the WenQuanYi Micro Hei font from its installed file; false when it is missing.
bool loadFont();
// The label font at a pixel size.
QFont labelFont(int pixelSize, bool bold = false);

// The label font at a pixel size, or smaller when text needs it to fit in width.
QFont fittedFont(const QString &text, int pixelSize, qreal width, bool bold = false);

// The words drawn into the pictures (tabs, banner, placeholder, title badges), in one language.
struct Words {
    QString tagline;      // under the product name on the banner
    QString portalTab;    // the portal's tab
    QString playbackTab;  // the playback tab
    QString tasksTab;     // the side panel's network list
    QString localTab;     // the side panel's local list
    QString clickToPlay;  // on the placeholder shown instead of the video
    QString music;        // the music box badge
    QString games;        // the games badge
};
// The window's own Chinese words, and the same in English.
const Words &chineseWords();
const Words &englishWords();
// Draws every following picture with these words (the Chinese ones until set).
void setWords(const Words &words);
// The words pictures are drawn with now.
const Words &words();

// Draws text in rect with a one-pixel shadow (or light edge) below it.
void shadowedText(QPainter &painter, const QRectF &rect, int alignment, const QString &text,
                  const QColor &colour, const QColor &shadow);

}  // namespace Art
