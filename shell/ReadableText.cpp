#include "shell/ReadableText.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace {

// 4.5:1 is the rule; a little more keeps rounding in the painted colours from falling under it.
constexpr double Readable = 4.7;
constexpr char DesignedColour[] = "designedTextColour";
const QColor DisabledTextColour(128, 128, 128);

double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor ReadableColour(const QColor &text, const QColor &background)
{
    if (ContrastRatio(text, background) >= Readable)
        return text;
    // Towards black on a light background, towards white on a dark one, in small steps of
    // lightness so that the hue stays.
    const bool darken = luminance(background) > 0.18;
    QColor colour = text.toHsl();
    for (int step = 0; step < 100 && ContrastRatio(colour, background) < Readable; ++step) {
        const double lightness = colour.lightnessF() + (darken ? -0.02 : 0.02);
        colour.setHslF(colour.hslHueF(), colour.hslSaturationF(), qBound(0.0, lightness, 1.0));
    }
    return colour.toRgb();
}

QColor BackgroundBehind(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->autoFillBackground())
            return w->palette().color(w->backgroundRole());
        if (w->isWindow()) {
            const QVariant painted = w->property(PaintedSurfaceColour);
            return painted.isValid() ? painted.value<QColor>() : w->palette().color(w->backgroundRole());
        }
    }
    return widget->palette().color(QPalette::Window);
}

void SetReadableTextColour(QWidget *label, const QColor &designed)
{
    label->setProperty(DesignedColour, designed);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ReadableColour(designed, BackgroundBehind(label)));
    // A label that takes no clicks now (a link in use) shows it in grey.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, DisabledTextColour);
    label->setPalette(palette);
}

void RefreshReadableColours(QWidget *root)
{
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        const QVariant designed = widget->property(DesignedColour);
        if (designed.isValid())
            SetReadableTextColour(widget, designed.value<QColor>());
    }
}
