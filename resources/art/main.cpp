// Draws the skin artwork of the main window and writes it as PNG files:
//   <out>/skin<s>/piece<n>.png   the twelve pieces of skin s (resource number s*100+100+n)
//   <out>/but/<slot>.png         the transport bar's fixed pictures, slots 0..17
//   <out>/<name>.png             the single pictures (gunt1, yin, bo_v, adp, i_pp0, i_pp1, jia, icon256, icon48)
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include "ArtKit.h"
#include "FixedPictures.h"
#include "SkinPieces.h"

namespace {

bool save(const QImage &image, const QSize &expected, const QString &path)
{
    QTextStream err(stderr);
    if (image.size() != expected) {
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

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: zorb_skin_art <output folder>\n";
        return 2;
    }
    if (!Art::loadFont()) {
        err << "the WenQuanYi Micro Hei font is not installed (Debian package fonts-wqy-microhei)\n";
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (int s = 0; s < SkinArt::SkinCount; ++s)
        for (int n = 1; n <= SkinArt::PieceCount; ++n)
            ok &= save(SkinPieces::make(s, n), SkinArt::pieceSize(s, n),
                       out.filePath(QStringLiteral("skin%1/piece%2.png").arg(s).arg(n)));
    for (int slot = 0; slot < SkinArt::ButtonSlotCount; ++slot)
        ok &= save(FixedPictures::transportSlot(slot), SkinArt::buttonSize(slot),
                   out.filePath(QStringLiteral("but/%1.png").arg(slot)));
    for (int i = 0; i < SkinArt::PictureCount; ++i) {
        const auto which = SkinArt::Picture(i);
        ok &= save(FixedPictures::picture(which), SkinArt::pictureSize(which),
                   out.filePath(SkinArt::pictureFileName(which)));
    }
    return ok ? 0 : 1;
}
