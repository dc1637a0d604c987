// The compiled-in skin artwork: every piece of every skin and every fixed picture loads at the
// size the window cuts it, and every button cell sits at its documented offset.
#include <QImage>
#include <QRect>
#include <QtTest>

#include "resources/skins/SkinArt.h"

using SkinArt::Picture;

namespace {

// Background colour of a row, read from a column known to hold no glyph.
struct Background {
    QImage image;
    // The one x read on every row, chosen to hold only background.
    int column;
    // Added to the strip's row before reading, so strip row y takes its colour from row y +
    // rowOffset of image.
    int rowOffset;
    QRgb at(int y) const { return image.pixel(column, y + rowOffset); }
};

// Bounding box of the pixels of cell that differ from the background of their row.
QRect inkBounds(const QImage &strip, const QRect &cell, const Background &bg)
{
    // Starts as a null rectangle; each differing pixel is united into it, so a cell with no
    // differing pixel returns an empty rectangle, which callers treat as an empty cell.
    QRect bounds;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (strip.pixel(x, y) != bg.at(y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Every picture goes through ARGB32 so that pixel values and whole-image equality are compared in
// one format whatever the file stored.
QImage load(const QString &path)
{
    QImage image(path);
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// Each test slot with a _data partner runs once per row that the partner adds, so most checks
// repeat for each of the four skins.
class TestSkinArt : public QObject
{
    Q_OBJECT

private slots:
    void skinTable_data();
    void skinTable();
    void piecesLoadAtTheirSizes_data();
    void piecesLoadAtTheirSizes();
    void cellsSitAtTheirOffsets_data();
    void cellsSitAtTheirOffsets();
    void stretchedFrameRowsAreUniform_data();
    void stretchedFrameRowsAreUniform();
    void transportPictures_data();
    void transportPictures();
    void singlePictures_data();
    void singlePictures();
    void outOfRangeNumbersGiveNoSize();
    void everyPictureHasADoubleDrawing_data();
    void everyPictureHasADoubleDrawing();
    void picturesWithWordsHaveAnEnglishDrawing_data();
    void picturesWithWordsHaveAnEnglishDrawing();
};

// One row per skin number 0 to 3: its caption text and its panel and accent colours.
void TestSkinArt::skinTable_data()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("panel");
    QTest::addColumn<QColor>("accent");
    QTest::newRow("0") << 0 << "绿竹青青" << QColor(201, 235, 167) << QColor(152, 217, 87);
    QTest::newRow("1") << 1 << "海洋之心" << QColor(215, 234, 245) << QColor(131, 191, 248);
    QTest::newRow("2") << 2 << "红梅迎风" << QColor(255, 228, 202) << QColor(248, 167, 31);
    QTest::newRow("3") << 3 << "紫影梦幻" << QColor(240, 191, 209) << QColor(231, 100, 139);
}

void TestSkinArt::skinTable()
{
    QFETCH(int, skin);
    const SkinArt::Skin &s = SkinArt::skins()[skin];
    QCOMPARE(s.number, skin);
    QTEST(s.caption, "caption");
    QTEST(s.panel, "panel");
    QTEST(s.accent, "accent");
    // Piece resource numbers follow skin * 100 + 100 + piece, so skin 2 piece 12 is 312 and skin 0
    // piece 1 is 101.
    QCOMPARE(SkinArt::pieceResourceNumber(skin, 1), skin * 100 + 101);
    QCOMPARE(SkinArt::pieceResourceNumber(skin, 12), skin * 100 + 112);
}

// Piece 4 is the one whose width changes with the skin; every other piece uses common[n - 1], so
// the empty size at index 3 is never used. For example, skin 1 piece 4 expects 320x61 and piece 11
// expects 3x25.
void TestSkinArt::piecesLoadAtTheirSizes_data()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<int>("piece");
    QTest::addColumn<QSize>("size");
    const QSize common[12] = {{80, 108}, {126, 19}, {125, 19}, {}, {40, 10}, {48, 19},
                              {84, 19},  {240, 32}, {240, 32}, {228, 20}, {3, 25}, {14, 83}};
    const int bannerWidths[4] = {358, 320, 318, 330};
    for (int s = 0; s < 4; ++s)
        for (int n = 1; n <= 12; ++n)
            QTest::addRow("skin%d piece%d", s, n)
                << s << n << (n == 4 ? QSize(bannerWidths[s], 61) : common[n - 1]);
}

// The file's real size and the size SkinArt reports must both equal the table, so the code's size
// table cannot drift from the files.
void TestSkinArt::piecesLoadAtTheirSizes()
{
    QFETCH(int, skin);
    QFETCH(int, piece);
    QFETCH(QSize, size);
    const QImage image(SkinArt::piecePath(skin, piece));
    QVERIFY2(!image.isNull(), qPrintable(SkinArt::piecePath(skin, piece)));
    QCOMPARE(image.size(), size);
    QCOMPARE(SkinArt::pieceSize(skin, piece), size);
}

void TestSkinArt::cellsSitAtTheirOffsets_data()
{
    // A normal cell's glyph must be centred in the cell at the offset the window cuts; a hover
    // cell's box must fill its cell edge to edge; a cell must differ from its other state.
    QTest::addColumn<int>("skin");
    // Each row is added once for each of the four skins.
    QTest::addColumn<int>("piece");
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<int>("partnerX");  // x of the other state's cell in partnerPiece, or -1
    QTest::addColumn<int>("partnerPiece");
    QTest::addColumn<bool>("hoverBox");
    // The struct holds partnerPiece before partnerX, while the columns hold partnerX first; the
    // addRow below streams them in column order.
    struct Row {
        const char *name;
        int piece;
        QRect cell;
        int partnerPiece;
        int partnerX;
    };
    const Row rows[] = {
        {"skin menu", 2, {0, 0, 21, 19}, 3, 0},
        {"main menu", 2, {21, 0, 24, 19}, 3, 20},
        {"minimize", 2, {45, 0, 24, 19}, 3, 44},
        {"maximize", 2, {69, 0, 24, 19}, 3, 68},
        {"close", 2, {93, 0, 33, 19}, 3, 92},
        // The skin-menu hover cell's last column is the first of the main-menu hover cell.
        {"skin menu hover", 3, {0, 0, 20, 19}, -1, -1},
        {"main menu hover", 3, {20, 0, 24, 19}, -1, -1},
        {"minimize hover", 3, {44, 0, 24, 19}, -1, -1},
        {"maximize hover", 3, {68, 0, 24, 19}, -1, -1},
        {"close hover", 3, {92, 0, 33, 19}, -1, -1},
        {"restore", 6, {0, 0, 24, 19}, 6, 24},
        {"restore hover", 6, {24, 0, 24, 19}, -1, -1},
        {"pin", 7, {0, 0, 21, 19}, 7, 21},
        {"pin hover", 7, {21, 0, 21, 19}, -1, -1},
        {"pinned", 7, {42, 0, 21, 19}, 7, 63},
        {"pinned hover", 7, {63, 0, 21, 19}, -1, -1},
        {"user box collapsed", 5, {20, 0, 10, 10}, 5, 0},
        {"user box open", 5, {30, 0, 10, 10}, 5, 10},
        {"user box collapsed hover", 5, {0, 0, 10, 10}, -1, -1},
        {"user box open hover", 5, {10, 0, 10, 10}, -1, -1},
        {"portal tab active", 8, {0, 0, 120, 32}, 9, 0},
        {"playback tab inactive", 8, {120, 0, 120, 32}, 9, 120},
        {"side tab tasks active", 10, {0, 0, 57, 20}, 10, 171},
        {"side tab list inactive", 10, {57, 0, 57, 20}, 10, 114},
    };
    // A row is a hover row exactly when it has no partner, which is marked by partnerX -1.
    for (int s = 0; s < 4; ++s)
        for (const Row &r : rows)
            QTest::addRow("skin%d %s", s, r.name)
                << s << r.piece << r.cell << r.partnerX << r.partnerPiece << (r.partnerX < 0);
}

void TestSkinArt::cellsSitAtTheirOffsets()
{
    QFETCH(int, skin);
    QFETCH(int, piece);
    QFETCH(QRect, cell);
    QFETCH(int, partnerX);
    QFETCH(int, partnerPiece);
    QFETCH(bool, hoverBox);
    const QImage strip = load(SkinArt::piecePath(skin, piece));
    // Title-bar strips lie on the top rows of the band and the tabs on rows 31..62; the band's
    // colours are those of the frame piece's top edge. The side header holds the other cells.
    Background bg{load(SkinArt::piecePath(skin, 1)), 45, 0};
    // The tab pieces take their row colours from frame row y + 31, so tab row 0 is compared with
    // frame row 31, column 45.
    if (piece == 8 || piece == 9)
        bg.rowOffset = 31;
    // Piece 5 reads piece 11 column 1 from row 9 down and piece 10 from row 5 down, so row 0 of
    // piece 5 is compared with pixel (1, 9) of piece 11.
    if (piece == 5 || piece == 10)
        bg = {load(SkinArt::piecePath(skin, 11)), 1, piece == 5 ? 9 : 5};

    const QRect ink = inkBounds(strip, cell, bg);
    QVERIFY2(!ink.isEmpty(), "the cell is empty");
    // A hover box is checked only along the cell's middle row: for a 19-row cell at top 0 that is
    // row 9. Its ink must touch both the left and the right column.
    if (hoverBox) {
        const QRect middleRow = inkBounds(strip, QRect(cell.left(), cell.center().y(), cell.width(), 1), bg);
        QCOMPARE(middleRow.left(), cell.left());
        QCOMPARE(middleRow.right(), cell.right());
        return;
    }
    // The gap between the ink's midpoint and the cell's midpoint. For close, the cell covers
    // 93..125 with its midpoint at 109; ink at 100..118 gives 0, and ink at 100..119 gives 0.5,
    // the largest one-pixel lean allowed.
    const double offCentre = (ink.left() + ink.right()) / 2.0 - (cell.left() + cell.right()) / 2.0;
    QVERIFY2(qAbs(offCentre) <= 0.5,
             qPrintable(QStringLiteral("content spans x %1..%2 in cell %3..%4")
                            .arg(ink.left()).arg(ink.right()).arg(cell.left()).arg(cell.right())));

    // The partner cell is the same size, taken from row 0 at partnerX. For example, the normal
    // skin-menu cell 0..20 of piece 2 is compared with x 0..20 of piece 3 and must differ.
    if (partnerX >= 0) {
        const QImage partner = load(SkinArt::piecePath(skin, partnerPiece));
        QVERIFY(strip.copy(cell) != partner.copy(QRect(QPoint(partnerX, 0), cell.size())));
    }
}

// Every rectangle lies in the frame piece (piece 1), which is 80x108.
void TestSkinArt::stretchedFrameRowsAreUniform_data()
{
    // Source rectangles of the frame piece that the window stretches vertically: every row
    // of each must be the same, or the sides would show bands.
    QTest::addColumn<int>("skin");
    QTest::addColumn<QRect>("source");
    const struct {
        const char *name;
        QRect rect;
    } sources[] = {
        {"left edge", {0, 74, 35, 16}},
        {"right edge", {45, 74, 35, 16}},
        {"compact left edge", {0, 78, 7, 10}},
        {"compact right edge", {73, 78, 7, 10}},
        {"bottom corners above the visible bottom", {0, 80, 80, 18}},
    };
    for (int s = 0; s < 4; ++s)
        for (const auto &src : sources)
            QTest::addRow("skin%d %s", s, src.name) << s << src.rect;
}

// Each row of the source is compared whole against its top row; the failure message gives the
// first y that differs.
void TestSkinArt::stretchedFrameRowsAreUniform()
{
    QFETCH(int, skin);
    QFETCH(QRect, source);
    const QImage frame = load(SkinArt::piecePath(skin, 1));
    const QImage first = frame.copy(source.left(), source.top(), source.width(), 1);
    for (int y = source.top() + 1; y <= source.bottom(); ++y)
        QVERIFY2(frame.copy(source.left(), y, source.width(), 1) == first, qPrintable(QString::number(y)));
    // The rim is darker than the inside.
    QVERIFY(qGray(frame.pixel(0, source.top())) < qGray(frame.pixel(20, source.top())));
}

// Each pair is added in both directions, so every slot is checked against its other state. Pairs
// 7..10 use the smaller 18x15 size and all the others use 26x23. Slots 0 to 17 each appear at
// least once.
void TestSkinArt::transportPictures_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("partner");  // the other state of the same button
    QTest::addColumn<QSize>("size");
    const QSize wide(26, 23);
    const QSize mute(18, 15);
    const int pairs[][2] = {{2, 5}, {1, 4}, {3, 6}, {0, 13}, {11, 12}, {14, 15}, {16, 17}};
    for (const auto &p : pairs) {
        QTest::addRow("slot %d", p[0]) << p[0] << p[1] << wide;
        QTest::addRow("slot %d", p[1]) << p[1] << p[0] << wide;
    }
    for (const auto &p : {std::pair(7, 9), std::pair(8, 10), std::pair(7, 8)}) {
        QTest::addRow("slot %d vs %d", p.first, p.second) << p.first << p.second << mute;
        QTest::addRow("slot %d vs %d", p.second, p.first) << p.second << p.first << mute;
    }
    QTest::newRow("play vs pause") << 2 << 1 << wide;
}

// Three checks: the picture has the recorded size, it has a see-through corner, and at least 20
// pixels are more than half opaque.
void TestSkinArt::transportPictures()
{
    QFETCH(int, slot);
    QFETCH(int, partner);
    QFETCH(QSize, size);
    const QImage image = load(SkinArt::buttonPath(slot));
    QVERIFY2(!image.isNull(), qPrintable(SkinArt::buttonPath(slot)));
    QCOMPARE(image.size(), size);
    QCOMPARE(SkinArt::buttonSize(slot), size);
    // Drawn on a transparent ground, so the transport bar's skin colour shows around the glyph.
    QVERIFY(qAlpha(image.pixel(0, 0)) < 255);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128;
    QVERIFY2(opaque >= 20, "no visible glyph");
    // Whole-image inequality with the partner shows the two states are not the same drawing.
    QVERIFY(image != load(SkinArt::buttonPath(partner)));
}

// Each Picture value is tied to an exact resource path and pixel size.
void TestSkinArt::singlePictures_data()
{
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("seek thumb") << Picture::SeekThumb << ":/skins/gunt1.png" << QSize(13, 7);
    QTest::newRow("volume track") << Picture::VolumeTrack << ":/skins/yin.png" << QSize(70, 13);
    QTest::newRow("volume thumb") << Picture::VolumeThumb << ":/skins/bo_v.png" << QSize(13, 13);
    QTest::newRow("placeholder") << Picture::Placeholder << ":/skins/adp.png" << QSize(130, 67);
    // The title-band images sit at row 42 of the 64-pixel band, 50 pixels apart.
    QTest::newRow("music box") << Picture::MusicBox << ":/skins/i_pp0.png" << QSize(44, 18);
    QTest::newRow("games") << Picture::Games << ":/skins/i_pp1.png" << QSize(44, 18);
    QTest::newRow("loading") << Picture::Loading << ":/skins/jia.png" << QSize(32, 32);
    QTest::newRow("icon 256") << Picture::Icon256 << ":/skins/icon256.png" << QSize(256, 256);
    QTest::newRow("icon 48") << Picture::Icon48 << ":/skins/icon48.png" << QSize(48, 48);
}

void TestSkinArt::singlePictures()
{
    QFETCH(Picture, picture);
    QFETCH(QString, path);
    QFETCH(QSize, size);
    // The path must match exactly before anything is loaded, so a picture renamed in the code
    // fails here even if the file exists.
    QCOMPARE(SkinArt::picturePath(picture), path);
    const QImage image = load(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    QCOMPARE(SkinArt::pictureSize(picture), size);
}

// The sizes are invalid just past each range the tests use: skin 4, piece 0, piece 13, slot 18 and
// slot -1.
void TestSkinArt::outOfRangeNumbersGiveNoSize()
{
    QVERIFY(!SkinArt::pieceSize(4, 1).isValid());
    QVERIFY(!SkinArt::pieceSize(0, 0).isValid());
    QVERIFY(!SkinArt::pieceSize(0, 13).isValid());
    QVERIFY(!SkinArt::buttonSize(18).isValid());
    QVERIFY(!SkinArt::buttonSize(-1).isValid());
}

// Rows are named by their path. The English-word pass adds only pictures with words, and
// setEnglishWords is global, so it is switched off again at the end; otherwise later data
// functions would receive English paths.
void TestSkinArt::everyPictureHasADoubleDrawing_data()
{
    QTest::addColumn<QString>("path");
    for (int s = 0; s < SkinArt::SkinCount; ++s)
        for (int n = 1; n <= SkinArt::PieceCount; ++n)
            QTest::newRow(qPrintable(SkinArt::piecePath(s, n))) << SkinArt::piecePath(s, n);
    for (int slot = 0; slot < SkinArt::ButtonSlotCount; ++slot)
        QTest::newRow(qPrintable(SkinArt::buttonPath(slot))) << SkinArt::buttonPath(slot);
    for (int i = 0; i < SkinArt::PictureCount; ++i)
        QTest::newRow(qPrintable(SkinArt::picturePath(Picture(i)))) << SkinArt::picturePath(Picture(i));
    // The English drawings of the pictures with words.
    SkinArt::setEnglishWords(true);
    for (int s = 0; s < SkinArt::SkinCount; ++s)
        for (int n = 1; n <= SkinArt::PieceCount; ++n)
            if (SkinArt::pieceHasWords(n))
                QTest::newRow(qPrintable(SkinArt::piecePath(s, n))) << SkinArt::piecePath(s, n);
    for (int i = 0; i < SkinArt::PictureCount; ++i)
        if (SkinArt::pictureHasWords(Picture(i)))
            QTest::newRow(qPrintable(SkinArt::picturePath(Picture(i)))) << SkinArt::picturePath(Picture(i));
    SkinArt::setEnglishWords(false);
}

// The "@2x" drawing of a picture shows the same picture with twice the pixels each way, and
// where the picture has soft edges (text, glyphs) it has detail that enlarging cannot give.
void TestSkinArt::everyPictureHasADoubleDrawing()
{
    QFETCH(QString, path);
    const QImage plain = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QString doubledPath = path;
    doubledPath.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
    const QImage doubled = QImage(doubledPath).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!doubled.isNull(), qPrintable(doubledPath));
    QCOMPARE(doubled.size(), plain.size() * 2);

    // Shrinking the double drawing smoothly to the plain size should give back nearly the plain
    // picture.
    const QImage reduced = doubled.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double difference = 0;
    bool softEdges = false;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb a = plain.pixel(x, y);
            const QRgb b = reduced.pixel(x, y);
            // Summed over red, green, blue and alpha, so a pixel can add up to 4 * 255.
            difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b))
                          + qAbs(qAlpha(a) - qAlpha(b));
            // Any partly transparent pixel counts as a soft edge.
            softEdges = softEdges || (qAlpha(a) > 0 && qAlpha(a) < 255);
        }
    // The mean difference per channel per pixel, on a 0..255 scale. For example, a 13x7 picture
    // with a total of 4368 gives 4368 / 364 = 12, which already fails.
    const double perChannel = difference / (4.0 * plain.width() * plain.height());
    QVERIFY2(perChannel < 12.0, qPrintable(QStringLiteral("mean difference %1").arg(perChannel)));
    // Only for soft-edged pictures, the double drawing must differ from a nearest-pixel doubling
    // of the plain one, which shows it was drawn at the larger size.
    if (softEdges)
        QVERIFY(doubled != plain.scaled(doubled.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// For each piece and picture, the path is read with English words off and then on, switching back
// after each read so that the flag is off again when the function returns.
void TestSkinArt::picturesWithWordsHaveAnEnglishDrawing_data()
{
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");
    QTest::addColumn<bool>("hasWords");
    for (int s = 0; s < SkinArt::SkinCount; ++s)
        for (int n = 1; n <= SkinArt::PieceCount; ++n) {
            const QString chinese = SkinArt::piecePath(s, n);
            SkinArt::setEnglishWords(true);
            const QString english = SkinArt::piecePath(s, n);
            SkinArt::setEnglishWords(false);
            QTest::newRow(qPrintable(chinese)) << chinese << english << SkinArt::pieceHasWords(n);
        }
    for (int i = 0; i < SkinArt::PictureCount; ++i) {
        const QString chinese = SkinArt::picturePath(Picture(i));
        SkinArt::setEnglishWords(true);
        const QString english = SkinArt::picturePath(Picture(i));
        SkinArt::setEnglishWords(false);
        QTest::newRow(qPrintable(chinese)) << chinese << english << SkinArt::pictureHasWords(Picture(i));
    }
}

// With English words, a picture with words is drawn apart, at the same size and with other
// pixels (the words), and the rest of the skin stays the same pictures; back in Chinese, the
// window's own drawings come back.
void TestSkinArt::picturesWithWordsHaveAnEnglishDrawing()
{
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    QFETCH(bool, hasWords);
    // Rows are built from the Chinese paths, so none may already lie under the English folder.
    QVERIFY(chinese.startsWith(QStringLiteral(":/skins/")) && !chinese.startsWith(QStringLiteral(":/skins/en/")));
    if (!hasWords) {
        QCOMPARE(english, chinese);
        return;
    }
    // An English path is the Chinese path with ":/skins/" swapped for ":/skins/en/", so a picture
    // ":/skins/x.png" with words is drawn at ":/skins/en/x.png".
    QCOMPARE(english, QString(chinese).replace(QStringLiteral(":/skins/"), QStringLiteral(":/skins/en/")));
    const QImage chineseImage = load(chinese);
    const QImage englishImage = load(english);
    QVERIFY2(!englishImage.isNull(), qPrintable(english));
    QCOMPARE(englishImage.size(), chineseImage.size());
    // The same size but different pixels: the English drawing must really change something.
    QVERIFY(englishImage != chineseImage);
}

// QTEST_GUILESS_MAIN runs the tests under a core application with no window system, so these tests
// only load and compare QImage data.
QTEST_GUILESS_MAIN(TestSkinArt)
#include "test_skin_art.moc"
