/*
 * Turns a title into a self-contained SVG poster string. The id picks one of six colour schemes
 * and shifts two decorative circles, while the name, its first character, the genre and the year
 * are HTML-escaped into the text.
 */
#include "site/Posters.h"
#include "site/PageFrame.h"

namespace {

// Colour schemes (top, bottom, accent); a title takes one by its id.
struct Scheme
{
    const char *top;
    const char *bottom;
    const char *accent;
};
const Scheme Schemes[] = {
    {"#2b5876", "#4e4376", "#ffd866"}, {"#c0392b", "#6d214f", "#ffe0a3"}, {"#136a8a", "#267871", "#b8f1ff"},
    {"#e96443", "#904e95", "#fff3b0"}, {"#1d2b64", "#3a6073", "#9fe2ff"}, {"#0f9b0f", "#1e4d2b", "#eaffd0"},
};

} // namespace

QString PosterSvg(const Title &title)
{
    // Example: id 7 takes scheme 7 % 6 = 1.
    const Scheme &scheme = Schemes[title.id % (sizeof Schemes / sizeof Schemes[0])];
    const QString top = QString::fromLatin1(scheme.top);
    const QString bottom = QString::fromLatin1(scheme.bottom);
    const QString accent = QString::fromLatin1(scheme.accent);
    // The gradient id comes from the title's id, so several posters inlined into one page each
    // keep their own gradient instead of sharing one id.
    const QString gradient = QStringLiteral("g%1").arg(title.id);
    // The first UTF-16 unit of the name; empty when the name is empty.
    const QString initial = title.name.left(1);
    // The first arg call fills %1 to %9; %10 and %11, then the lowest markers left, take the year
    // and the title's font attribute in the next two calls. Example for id 7: the accent circle
    // sits at x 60 + 2 * 25 = 110, and the faint circle at y 180 + 1 * 30 = 210.
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 200 280\" role=\"img\" aria-label=\"%1\">"
               "<defs><linearGradient id=\"%2\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
               "<stop offset=\"0\" stop-color=\"%3\"/><stop offset=\"1\" stop-color=\"%4\"/></linearGradient></defs>"
               "<rect width=\"200\" height=\"280\" fill=\"url(#%2)\"/>"
               "<circle cx=\"%6\" cy=\"70\" r=\"46\" fill=\"%5\" opacity=\".35\"/>"
               "<circle cx=\"40\" cy=\"%7\" r=\"70\" fill=\"#ffffff\" opacity=\".08\"/>"
               "<text x=\"100\" y=\"170\" text-anchor=\"middle\" font-size=\"96\" fill=\"#ffffff\" opacity=\".9\">%8</text>"
               "<rect y=\"214\" width=\"200\" height=\"66\" fill=\"#000000\" opacity=\".35\"/>"
               "<text x=\"100\" y=\"244\" text-anchor=\"middle\" fill=\"#ffffff\" %11>%1</text>"
               "<text x=\"100\" y=\"266\" text-anchor=\"middle\" font-size=\"12\" fill=\"%5\">%9 · %10</text>"
               "</svg>")
        .arg(Html(title.name), gradient, top, bottom, accent, QString::number(60 + title.id % 5 * 25),
             QString::number(180 + title.id % 3 * 30), Html(initial), Html(title.genre))
        .arg(Html(title.year))
        // A long title is squeezed into the poster's width instead of running off its edges.
        .arg(title.name.size() > 9 ? QStringLiteral("font-size=\"15\" textLength=\"184\" lengthAdjust=\"spacingAndGlyphs\"")
                                   : QStringLiteral("font-size=\"18\""));
}
