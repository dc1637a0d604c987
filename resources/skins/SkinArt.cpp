/*
 * Answers where each skin picture lives among the compiled-in resources, what size it is, and how
 * to load it for the screen. Piece and picture paths go through wordsFolder, which reads the flag
 * set by setEnglishWords, so that call must come before the paths are built. load tries the
 * doubled drawing first on high-density screens and falls back to the plain one. devicePixels
 * converts a plain-pixel part of such a picture into its own pixels for copying.
 */
#include "SkinArt.h"

#include <QGuiApplication>
#include <QTransform>

namespace SkinArt {

namespace {
// Slots 7 through 10 inclusive are 18 x 15; every other valid slot is 26 x 23.
constexpr int TransportSlotsSmallFirst = 7;  // mute pictures 7..10 are 18 x 15
constexpr int TransportSlotsSmallLast = 10;

bool validPiece(int skin, int piece)
{
    // Piece numbers start at 1, skins at 0.
    return skin >= 0 && skin < SkinCount && piece >= 1 && piece <= PieceCount;
}

// Read on each path request, so a path built before setEnglishWords keeps the folder it was built
// with.
bool g_englishWords = false;

// Where the pictures with words are: their English drawings sit in a folder of their own.
QString wordsFolder(bool hasWords)
{
    // The English flag only redirects pictures with words; all others stay in ":/skins/".
    return hasWords && g_englishWords ? QStringLiteral(":/skins/en/") : QStringLiteral(":/skins/");
}
}  // namespace

const std::array<Skin, SkinCount> &skins()
{
    // Built once on first call; fields are number, caption, panel, accent and banner width.
    static const std::array<Skin, SkinCount> table{{
        {0, QStringLiteral("绿竹青青"), QColor(201, 235, 167), QColor(152, 217, 87), 358},
        {1, QStringLiteral("海洋之心"), QColor(215, 234, 245), QColor(131, 191, 248), 320},
        {2, QStringLiteral("红梅迎风"), QColor(255, 228, 202), QColor(248, 167, 31), 318},
        {3, QStringLiteral("紫影梦幻"), QColor(240, 191, 209), QColor(231, 100, 139), 330},
    }};
    return table;
}

int pieceResourceNumber(int skin, int piece)
{
    // E.g. skin 2, piece 4 gives 204.
    return skin * 100 + 100 + piece;
}

QSize pieceSize(int skin, int piece)
{
    if (!validPiece(skin, piece))
        return {};
    // Indexed by piece - 1; the zero width for piece 4 is replaced below by the skin's banner
    // width.
    static const QSize sizes[PieceCount] = {
        {80, 108}, {126, 19}, {125, 19}, {0, 61}, {40, 10}, {48, 19},
        {84, 19},  {240, 32}, {240, 32}, {228, 20}, {3, 25}, {14, 83},
    };
    // E.g. skin 1 gives 320 x 61.
    if (piece == 4)
        return {skins()[skin].bannerWidth, sizes[3].height()};
    return sizes[piece - 1];
}

QString piecePath(int skin, int piece)
{
    return wordsFolder(pieceHasWords(piece)) + QStringLiteral("skin%1/piece%2.png").arg(skin).arg(piece);
}

void setEnglishWords(bool english)
{
    g_englishWords = english;
}

bool pieceHasWords(int piece)
{
    return piece == 4 || piece == 8 || piece == 9 || piece == 10;
}

QString buttonPath(int slot)
{
    return QStringLiteral(":/skins/but/%1.png").arg(slot);
}

QSize buttonSize(int slot)
{
    if (slot < 0 || slot >= ButtonSlotCount)
        return {};
    if (slot >= TransportSlotsSmallFirst && slot <= TransportSlotsSmallLast)
        return {18, 15};
    return {26, 23};
}

QString pictureFileName(Picture picture)
{
    switch (picture) {
    case Picture::SeekThumb: return QStringLiteral("gunt1.png");
    case Picture::VolumeTrack: return QStringLiteral("yin.png");
    case Picture::VolumeThumb: return QStringLiteral("bo_v.png");
    case Picture::Placeholder: return QStringLiteral("adp.png");
    case Picture::MusicBox: return QStringLiteral("i_pp0.png");
    case Picture::Games: return QStringLiteral("i_pp1.png");
    case Picture::Loading: return QStringLiteral("jia.png");
    case Picture::Icon256: return QStringLiteral("icon256.png");
    case Picture::Icon48: return QStringLiteral("icon48.png");
    }
    // Reached only for a value outside the enumeration, giving an empty name.
    return {};
}

QString picturePath(Picture picture)
{
    return wordsFolder(pictureHasWords(picture)) + pictureFileName(picture);
}

bool pictureHasWords(Picture picture)
{
    return picture == Picture::Placeholder || picture == Picture::MusicBox || picture == Picture::Games;
}

QSize pictureSize(Picture picture)
{
    switch (picture) {
    case Picture::SeekThumb: return {13, 7};
    case Picture::VolumeTrack: return {70, 13};
    case Picture::VolumeThumb: return {13, 13};
    case Picture::Placeholder: return {130, 67};
    case Picture::MusicBox: return {44, 18};
    case Picture::Games: return {44, 18};
    case Picture::Loading: return {32, 32};
    case Picture::Icon256: return {256, 256};
    case Picture::Icon48: return {48, 48};
    }
    return {};
}

QPixmap load(const QString &path)
{
    // Without a QGuiApplication, qGuiApp is null and the plain drawing is loaded.
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        QString doubled = path;
        doubled.insert(doubled.lastIndexOf(u'.'), QStringLiteral("@2x"));
        QPixmap picture(doubled);
        if (!picture.isNull()) {
            // Ratio 2 keeps the pixmap's logical size equal to the plain drawing's.
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
    }
    return QPixmap(path);
}

QRect devicePixels(qreal ratio, const QRect &plain)
{
    // E.g. ratio 2 maps QRect(24, 0, 24, 19) to QRect(48, 0, 48, 38).
    return QTransform::fromScale(ratio, ratio).mapRect(plain);
}

}  // namespace SkinArt
