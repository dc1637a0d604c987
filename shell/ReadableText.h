#pragma once
#include <QColor>

class QWidget;

// Contrast between two colours as the web's accessibility rules measure it (1 to 21).
double ContrastRatio(const QColor &a, const QColor &b);

// The colour of the same hue, darkened (or lightened on a dark background) just enough to
// read at 4.5:1 against the background, with a small margin; the colour itself when it
// already does.
QColor ReadableColour(const QColor &text, const QColor &background);

// A window that paints its surface from pictures names the surface's main colour in this
// property (a QColor), for the texts that lie on it.
inline constexpr char PaintedSurfaceColour[] = "paintedSurfaceColour";

// The colour a widget's text is painted on: the background of the nearest widget, itself
// or an ancestor, that fills its background, or the window's painted surface colour.
QColor BackgroundBehind(const QWidget *widget);

// Gives a label its designed text colour, adjusted to read on what lies behind it; the
// designed colour is kept, so the text is adjusted again after a skin change. While the
// label is disabled its text is grey.
void SetReadableTextColour(QWidget *label, const QColor &designed);
// Adjusts again every text below `root` given its colour by SetReadableTextColour.
void RefreshReadableColours(QWidget *root);
