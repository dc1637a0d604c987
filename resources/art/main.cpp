// Draws the skin artwork of the main window and writes it as PNG files:
//   <out>/skin<s>/piece<n>.png   the twelve pieces of skin s (resource number s*100+100+n)
//   <out>/but/<slot>.png         the transport bar's fixed pictures, slots 0..17
//   <out>/<name>.png             the single pictures (gunt1, yin, bo_v, adp, i_pp0, i_pp1, jia, icon256, icon48)
//   <out>/en/...                 the pieces and single pictures with words, drawn with English words
// and beside each one its "@2x" drawing (e.g. piece4@2x.png) with twice the pixels each way,
// for screens that double their pixels.
// With --desktop-icons, writes the application icon for the desktop's icon theme instead:
//   <out>/hicolor/<n>x<n>/apps/zorbidud.png   for n = 16, 22, 24, 32, 48, 64, 128, 256
//   <out>/hicolor/scalable/apps/zorbidud.svg
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QTextStream>

#include "ArtKit.h"
#include "FixedPictures.h"
#include "SkinPieces.h"

namespace {

bool save(const QImage &image, const QSize &expected, const QString &path)
{
    QTextStream err(stderr);
    if (image.deviceIndependentSize().toSize() != expected) {
        err << path << ": drawn at " << image.width() << "x" << image.height() << ", expected "
            << expected.width() << "x" << expected.height() << "\n";
        return false;
    }
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "PNG")) {
        err << path << ": cannot write\n";
        return false;
    }
    return true;
}

// The application icon in every size the desktop's icon theme asks for, and as SVG.
bool saveDesktopIcons(const QDir &out)
{
    bool ok = true;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &= save(FixedPictures::appIcon(size), QSize(size, size),
                   out.filePath(QStringLiteral("hicolor/%1x%1/apps/zorbidud.png").arg(size)));
    const QString svgPath = out.filePath(QStringLiteral("hicolor/scalable/apps/zorbidud.svg"));
    QDir().mkpath(QFileInfo(svgPath).path());
    QSvgGenerator svg;
    svg.setFileName(svgPath);
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Zorbidud"));
    QPainter g;
    if (!g.begin(&svg)) {
        QTextStream(stderr) << svgPath << ": cannot write\n";
        return false;
    }
    FixedPictures::paintAppIcon(g);
    g.end();
    return ok;
}

// The skins' pieces and the single pictures into out, or with onlyWords those that carry words.
bool saveSet(const QDir &out, const QString &suffix, bool onlyWords)
{
    bool ok = true;
    for (int s = 0; s < SkinArt::SkinCount; ++s)
        for (int n = 1; n <= SkinArt::PieceCount; ++n)
            if (!onlyWords || SkinArt::pieceHasWords(n))
                ok &= save(SkinPieces::make(s, n), SkinArt::pieceSize(s, n),
                           out.filePath(QStringLiteral("skin%1/piece%2").arg(s).arg(n) + suffix));
    for (int i = 0; i < SkinArt::PictureCount; ++i) {
        const auto which = SkinArt::Picture(i);
        if (onlyWords && !SkinArt::pictureHasWords(which))
            continue;
        QString name = SkinArt::pictureFileName(which);
        name.replace(QStringLiteral(".png"), suffix);
        ok &= save(FixedPictures::picture(which), SkinArt::pictureSize(which), out.filePath(name));
    }
    return ok;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const bool desktopIcons = argc == 3 && QByteArray(argv[1]) == "--desktop-icons";
    if (argc != 2 && !desktopIcons) {
        err << "usage: zorb_skin_art <output folder>\n"
               "       zorb_skin_art --desktop-icons <output folder>\n";
        return 2;
    }
    if (desktopIcons)
        return saveDesktopIcons(QDir(QString::fromLocal8Bit(argv[2]))) ? 0 : 1;
    if (!Art::loadFont()) {
        err << "the WenQuanYi Micro Hei font is not installed (Debian package fonts-wqy-microhei)\n";
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (int scale : {1, 2}) {
        Art::setScale(scale);
        const QString suffix = scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png");
        Art::setWords(Art::chineseWords());
        ok &= saveSet(out, suffix, false);
        for (int slot = 0; slot < SkinArt::ButtonSlotCount; ++slot)
            ok &= save(FixedPictures::transportSlot(slot), SkinArt::buttonSize(slot),
                       out.filePath(QStringLiteral("but/%1").arg(slot) + suffix));
        Art::setWords(Art::englishWords());
        ok &= saveSet(QDir(out.filePath(QStringLiteral("en"))), suffix, true);
    }
    return ok ? 0 : 1;
}
