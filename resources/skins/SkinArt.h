#pragma once
// Where the skin artwork lives among the compiled-in resources, and the four skins' colours.
#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

namespace SkinArt {

// One colour skin as offered in the skin menu.
struct Skin {
    int number;       // value stored in Skin/Num
    QString caption;  // skin menu entry
    QColor panel;     // content area, user box, transport bar
    QColor accent;    // main area and side panel frames
    int bannerWidth;  // width of piece 4 (the banner); its height is 61
};

constexpr int SkinCount = 4;
constexpr int PieceCount = 12;
constexpr int ButtonSlotCount = 18;

// The four skins, indexed by their number.
const std::array<Skin, SkinCount> &skins();

// Resource number of piece 1..12 of skin 0..3 (skin 0 uses 101..112).
int pieceResourceNumber(int skin, int piece);
// Size of piece 1..12 of a skin; an invalid size for numbers out of range.
QSize pieceSize(int skin, int piece);
// Resource path of piece 1..12 of a skin, e.g. ":/skins/skin2/piece4.png", or of its English
// drawing (":/skins/en/skin2/piece4.png") for a piece with words while the words are English.
QString piecePath(int skin, int piece);

// Shows the words drawn in the pictures (the tabs, the banner, the placeholder, the title band's
// badges) in English from now on, or in the window's own Chinese (the default).
void setEnglishWords(bool english);
// True for the pieces that carry words (the banner, the tabs), drawn in each language.
bool pieceHasWords(int piece);

// Resource path of slot 0..17 of the transport bar's fixed picture array.
QString buttonPath(int slot);
// Size of a transport picture slot (the mute pictures 7..10 are smaller).
QSize buttonSize(int slot);

// The single pictures that do not change with the skin.
enum class Picture {
    SeekThumb,    // gunt1
    VolumeTrack,  // yin
    VolumeThumb,  // bo_v
    Placeholder,  // adp
    MusicBox,     // i_pp(0)
    Games,        // i_pp(1)
    Loading,      // jia
    Icon256,      // application icon, large
    Icon48,       // application icon, small
};
constexpr int PictureCount = 9;

// Resource path of a single picture (its English drawing for one with words while the words
// are English).
QString picturePath(Picture picture);
// True for the single pictures that carry words (the placeholder, the title band's badges).
bool pictureHasWords(Picture picture);
// Size of a single picture.
QSize pictureSize(Picture picture);
// File name of a single picture inside the skins folder, e.g. "gunt1.png".
QString pictureFileName(Picture picture);

// Loads the picture at a resource path for the screen: its "@2x" drawing when the screen
// doubles its pixels, so the art stays crisp there; sizes stay in plain pixels either way.
QPixmap load(const QString &path);
// A part of a picture with `ratio` device pixels per pixel, given in plain pixels, in the
// picture's own device pixels (as a picture's parts are copied and drawn).
QRect devicePixels(qreal ratio, const QRect &plain);

}  // namespace SkinArt
