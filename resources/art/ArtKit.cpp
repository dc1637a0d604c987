/*
 * Painting helpers shared by the skin artwork: colour blending, row-by-row gradients, and three
 * pieces of file-level state that later calls read. setScale sets the scale used by blank() and
 * area(). loadFont sets the family used by labelFont and fittedFont. setWords sets the word set
 * returned by words(). Each setter affects only the pictures drawn after it, so it must be called
 * before the pictures it should change.
 */
#include "ArtKit.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

namespace Art {

namespace {
const char *const FontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
QString g_family;
int g_scale = 1;

// Linear interpolation between colour stops (position, colour) at position y.
QColor rampAt(const QList<QPair<double, QColor>> &stops, double y)
{
    // Stops must be non-empty and sorted by position. Below the first stop or past the last stop,
    // the end colour is held.
    if (y <= stops.first().first)
        return stops.first().second;
    for (int i = 1; i < stops.size(); ++i) {
        if (y <= stops[i].first) {
            // Reaching index i means y is above stops[i-1] and at or below stops[i], so span is
            // positive and t is in (0, 1]. For stops {1, A} and {29, B}, y = 15 gives t = 14 / 28
            // = 0.5.
            const double span = stops[i].first - stops[i - 1].first;
            return mix(stops[i - 1].second, stops[i].second, (y - stops[i - 1].first) / span);
        }
    }
    return stops.last().second;
}
}  // namespace

QColor mix(const QColor &a, const QColor &b, double t)
{
    // Adding 0.5 before the int cast rounds to the nearest value. For x = 0, y = 255 and t = 0.45:
    // 114.75 + 0.5 truncates to 115.
    auto lerp = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

// The outline, frame and ink colours are the accent darkened toward black by 45%, 8% and 62%.
Palette::Palette(const SkinArt::Skin &skin)
    : panel(skin.panel),
      accent(skin.accent),
      outline(mix(skin.accent, Qt::black, 0.45)),
      frame(mix(skin.accent, Qt::black, 0.08)),
      ink(mix(skin.accent, Qt::black, 0.62))
{
}

QColor bandColour(const Palette &p, int y)
{
    // Row 0 and any negative row get the outline, so the top edge of the band is dark.
    if (y <= 0)
        return p.outline;
    // A glossy band: a pale upper half, a break at row 30, the accent below.
    static const double Break = 30;
    if (y < Break)
        return rampAt({{1, mix(p.accent, Qt::white, 0.72)}, {Break - 1, mix(p.accent, Qt::white, 0.34)}}, y);
    // Rows past 63 are clamped by rampAt to the frame colour. Row 46 lies halfway between 30 and
    // 62... more exactly t = 16 / 33, a little under halfway.
    return rampAt({{Break, mix(p.accent, Qt::white, 0.12)}, {63, p.frame}}, y);
}

QColor headerColour(const Palette &p, int y)
{
    // Row 24 and every row below it form the dark accent rule under the header's lightened panel
    // ramp.
    if (y >= 24)
        return mix(p.accent, Qt::black, 0.1);
    return rampAt({{0, mix(p.panel, Qt::white, 0.75)}, {23, p.panel}}, y);
}

void fillRows(QPainter &painter, const QRect &rect, const std::function<QColor(int)> &rowColour,
              int rowOffset)
{
    // Each row is filled as a one-pixel strip. rowOffset lets a rect start partway through a
    // gradient: a rect with top 10 and offset -10 gets row 0's colour on its first line.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        painter.fillRect(QRect(rect.left(), y, rect.width(), 1), rowColour(y + rowOffset));
}

void setScale(int devicePixelsPerPixel)
{
    g_scale = devicePixelsPerPixel;
}

QImage blank(int width, int height)
{
    // The buffer holds scale times more pixels per side, for example 52 x 46 for a 26 x 23 picture
    // at scale 2. The device pixel ratio lets painters keep using plain pixels, and the fill
    // clears the uninitialised QImage memory.
    QImage image(width * g_scale, height * g_scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(g_scale);
    image.fill(Qt::transparent);
    return image;
}

QRect area(const QImage &image)
{
    // deviceIndependentSize divides by the ratio, so a 52 x 46 buffer at ratio 2 gives 26 x 23.
    return QRect(QPoint(), image.deviceIndependentSize().toSize());
}

bool loadFont()
{
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(FontFile));
    if (id < 0)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    // Only the first family registered from the file is used.
    g_family = families.first();
    return true;
}

QFont labelFont(int pixelSize, bool bold)
{
    QFont font(g_family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont fittedFont(const QString &text, int pixelSize, qreal width, bool bold)
{
    QFont font = labelFont(pixelSize, bold);
    // The size drops one pixel at a time and stops at 8 even if the text is still too wide. For
    // example, 12 px text that fits only at 10 px loops twice.
    while (font.pixelSize() > 8 && QFontMetricsF(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

const Words &chineseWords()
{
    static const Words chinese{QStringLiteral("高清影视 · 随点随看"), QStringLiteral("影视频道"),
                               QStringLiteral("正在播放"), QStringLiteral("播放任务"), QStringLiteral("本地列表"),
                               QStringLiteral("点击播放"), QStringLiteral("音乐"), QStringLiteral("游戏")};
    return chinese;
}

const Words &englishWords()
{
    static const Words english{QStringLiteral("HD video · one click away"), QStringLiteral("Videos"),
                               QStringLiteral("Playing"), QStringLiteral("Tasks"), QStringLiteral("Local"),
                               QStringLiteral("Click to play"), QStringLiteral("Music"), QStringLiteral("Games")};
    return english;
}

namespace {
const Words *g_words = nullptr;
}

void setWords(const Words &words)
{
    // Only the address is kept, so the set passed in must stay alive while pictures are drawn. The
    // two static sets above do.
    g_words = &words;
}

const Words &words()
{
    // Falls back to the Chinese set until setWords is called.
    return g_words ? *g_words : chineseWords();
}

void shadowedText(QPainter &painter, const QRectF &rect, int alignment, const QString &text,
                  const QColor &colour, const QColor &shadow)
{
    painter.setPen(shadow);
    // The shadow is drawn first, one pixel lower, so the main text covers it except along its
    // lower edge.
    painter.drawText(rect.translated(0, 1), alignment, text);
    painter.setPen(colour);
    painter.drawText(rect, alignment, text);
}

}  // namespace Art
