// The music box: its page, frame and layout, the title-bar buttons' looks and tooltip,
// minimising and closing back to the main window, and repainting after a skin change.
#include "aux_windows/MusicBox.h"
#include "platform/doubles/FakeWebView.h"
#include "shell/BorderlessFrame.h"
#include "shell/PictureButton.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QtTest>
#include <memory>

namespace {

// Where each frame piece comes from in skin piece 1, and a point of the 300 × 420 window it covers.
struct FrameSample {
    // The label used as the data row's name.
    const char *name;
    // The rectangle this piece is painted in within the 80 × 108 piece 1.
    QRect source;
    // A window pixel that must show the piece's colour.
    QPoint target;
};

// For example, the left edge comes from x 0–6, y 78–87 of piece 1 and must colour window pixel (3,
// 200).
const FrameSample FrameSamples[] = {
    {"left edge", {0, 78, 7, 10}, {3, 200}},
    {"right edge", {73, 78, 7, 10}, {296, 200}},
    {"bottom edge", {35, 101, 10, 7}, {150, 416}},
    {"bottom-left corner", {0, 101, 7, 7}, {4, 415}},
    {"bottom-right corner", {73, 101, 7, 7}, {295, 415}},
    {"title bar middle", {7, 0, 10, 26}, {150, 23}},
    {"title bar left end", {0, 0, 7, 26}, {3, 3}},
    {"title bar right end", {73, 0, 7, 26}, {296, 22}},
};

// A distinct colour for frame piece `index` of skin `skin`.
QColor frameColour(int skin, int index)
{
    // The hue steps 40 per piece and shifts 20 for skin 1, with full value for skin 0 and half for
    // others. Piece 2 of skin 1 gets hue 100 at value 128. rgb() drops any alpha so the colour
    // compares with grabbed pixels.
    return QColor(QColor::fromHsv((index * 40 + skin * 20) % 360, 255, skin == 0 ? 255 : 128).rgb());
}

// A skin's strips: piece 1 with each frame piece in its own colour, pieces 2 and 3 plain.
std::array<QPixmap, 12> skinPieces(int skin, const QColor &normal, const QColor &hover)
{
    // Only pieces 0 to 2 are filled, and the other nine stay null pixmaps.
    std::array<QPixmap, 12> pieces;
    QPixmap frame(80, 108);
    // A black background differs from every sample colour, so a misplaced piece shows up.
    frame.fill(Qt::black);
    QPainter painter(&frame);
    for (int i = 0; i < int(std::size(FrameSamples)); ++i)
        painter.fillRect(FrameSamples[i].source, frameColour(skin, i));
    painter.end();
    pieces[0] = frame;
    pieces[1] = QPixmap(126, 19);
    pieces[1].fill(normal);
    // The hover strip is one pixel narrower than the normal strip. Being one colour, either strip
    // can be checked from any pixel of a button cell.
    pieces[2] = QPixmap(125, 19);
    pieces[2].fill(hover);
    return pieces;
}

const QColor Normal0(10, 200, 10), Hover0(200, 10, 10);
const QColor Normal1(10, 10, 200), Hover1(200, 200, 10);

// The rounded outline a skinned window of this size is clipped to.
QRegion roundedOutline(const QSize &size)
{
    // The expected mask comes from the same rounding function applied to a throwaway widget of the
    // same size.
    QWidget window;
    window.resize(size);
    BorderlessFrame::RoundWindowCorners(&window);
    return window.mask();
}

QColor imageColour(const PictureButton *button)
{
    // Each strip is a single colour, so pixel (1, 1) tells which strip the button's current image
    // came from.
    return button->image().toImage().pixelColor(1, 1);
}

// A hidden main window and a music box opened over it on the platform doubles.
struct Opened {
    Opened()
    {
        mainWindow.setWindowIcon(icon);
        mainWindow.setGeometry(100, 80, 800, 600);
        // The box gets this struct's pieces array. paintsTheFrameFromTheSkin relies on a later
        // assignment to pieces being seen by repaintSkin.
        box = new MusicBox(webViews, pieces, &mainWindow, icon);
        box->show();
        exposed = QTest::qWaitForWindowExposed(box);
    }
    // The QPointer is null if closing already deleted the box, and deleting null does nothing.
    ~Opened() { delete box.data(); }

    FakeWebView *web() const { return static_cast<FakeWebView *>(box->web()); }
    QWidget *child(const char *name) const { return box->findChild<QWidget *>(name); }

    FakeWebViewFactory webViews;
    std::array<QPixmap, 12> pieces = skinPieces(0, Normal0, Hover0);
    QIcon icon{QPixmap(16, 16)};
    QWidget mainWindow;
    QPointer<MusicBox> box;
    bool exposed = false;
};

}  // namespace

class TestMusicBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opensTheMusicPageInItsOwnView();
    void layoutFollowsTheSize_data();
    void layoutFollowsTheSize();
    void paintsTheFrameFromTheSkin_data();
    void paintsTheFrameFromTheSkin();
    void buttonsShowHoverCellsAndTooltip_data();
    void buttonsShowHoverCellsAndTooltip();
    void minimiseShowsTheMainWindow();
    void closeShowsTheMainWindowAndUnloads();
    void pageDialogsAreSilencedAndNoMenuShows();
};

void TestMusicBox::initTestCase()
{
    // Port 9 on the loopback address serves as the base URL, and the page loaded must be built
    // from it plus /js/music.html.
    qputenv("ZORBIDUD_SERVICE_URL", "http://127.0.0.1:9/portal");
}

void TestMusicBox::opensTheMusicPageInItsOwnView()
{
    Opened opened;
    QVERIFY(opened.exposed);
    MusicBox &box = *opened.box;
    QCOMPARE(box.objectName(), QStringLiteral("music"));
    QCOMPARE(box.windowTitle(), QStringLiteral("音乐盒"));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(box.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(box.windowIcon().cacheKey(), opened.icon.cacheKey());
    // The box is centred on the 800 × 600 main window at (100, 80): 500 − 150 = 350 and 380 − 210
    // = 170.
    QCOMPARE(box.geometry(), QRect(350, 170, 300, 420));
    QCOMPARE(box.findChild<QLabel *>("ni_name")->text(), QStringLiteral("音乐盒"));
    QCOMPARE(opened.web()->objectName(), QStringLiteral("Web1"));
    QCOMPARE(opened.web()->widget()->parentWidget(), opened.child("zz"));
    QCOMPARE(opened.web()->loads, QStringList{"http://127.0.0.1:9/portal/js/music.html"});
    QCOMPARE(box.button(0)->toolTip(), QStringLiteral("最小化"));
    QCOMPARE(box.button(1)->toolTip(), QStringLiteral("关闭"));
    // The tooltip panel stays hidden until a button is hovered.
    QVERIFY(!opened.child("P1")->isVisible());
    QCOMPARE(box.mask(), roundedOutline(box.size()));
}

void TestMusicBox::layoutFollowsTheSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<QRect>("view");
    QTest::addColumn<QRect>("minimise");
    QTest::addColumn<QRect>("close");
    // The panel is inset 3 at the sides, 25 at the top and 5 at the bottom (300 − 6 = 294, 420 −
    // 30 = 390). The view sits at (−7, −10) and is 9 and 12 larger. The buttons sit 62 and 38 from
    // the right edge: 238 and 262 for a width of 300.
    QTest::newRow("default") << QSize(300, 420) << QRect(3, 25, 294, 390) << QRect(-7, -10, 303, 402)
                             << QRect(238, 0, 24, 18) << QRect(262, 0, 33, 18);
    QTest::newRow("wide") << QSize(500, 300) << QRect(3, 25, 494, 270) << QRect(-7, -10, 503, 282)
                          << QRect(438, 0, 24, 18) << QRect(462, 0, 33, 18);
    QTest::newRow("small") << QSize(200, 150) << QRect(3, 25, 194, 120) << QRect(-7, -10, 203, 132)
                           << QRect(138, 0, 24, 18) << QRect(162, 0, 33, 18);
}

void TestMusicBox::layoutFollowsTheSize()
{
    QFETCH(QSize, size);
    QFETCH(QRect, panel);
    QFETCH(QRect, view);
    QFETCH(QRect, minimise);
    QFETCH(QRect, close);
    Opened opened;
    opened.box->resize(size);
    // The layout follows the resize event, so the check retries.
    QTRY_COMPARE_WITH_TIMEOUT(opened.child("zz")->geometry(), panel, 20000);
    QCOMPARE(opened.web()->widget()->geometry(), view);
    QCOMPARE(opened.child("ni_name")->pos(), QPoint(18, 8));
    QCOMPARE(opened.box->button(0)->geometry(), minimise);
    QCOMPARE(opened.box->button(1)->geometry(), close);
    QCOMPARE(opened.box->mask(), roundedOutline(size));
}

void TestMusicBox::paintsTheFrameFromTheSkin_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(FrameSamples)); ++i)
        QTest::newRow(FrameSamples[i].name) << i;
}

void TestMusicBox::paintsTheFrameFromTheSkin()
{
    QFETCH(int, index);
    Opened opened;
    QVERIFY(opened.exposed);
    const QPoint at = FrameSamples[index].target;
    // grab renders the box into a pixmap, and that pixmap is what gets sampled.
    QCOMPARE(opened.box->grab().toImage().pixelColor(at), frameColour(0, index));

    // The main window changes its skin: its strips are replaced, then it asks for a repaint.
    opened.pieces = skinPieces(1, Normal1, Hover1);
    opened.box->repaintSkin();
    QCOMPARE(opened.box->grab().toImage().pixelColor(at), frameColour(1, index));
    QCOMPARE(imageColour(opened.box->button(0)), Normal1);
    QCOMPARE(imageColour(opened.box->button(1)), Normal1);
}

void TestMusicBox::buttonsShowHoverCellsAndTooltip_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<int>("normalX");
    QTest::addColumn<int>("hoverX");
    QTest::addColumn<QSize>("cell");
    // Normal cells start at x 45 and 93, and hover cells one pixel further left at 44 and 92.
    QTest::newRow("minimise") << 0 << QStringLiteral("最小化") << 45 << 44 << QSize(24, 18);
    QTest::newRow("close") << 1 << QStringLiteral("关闭") << 93 << 92 << QSize(33, 18);
}

void TestMusicBox::buttonsShowHoverCellsAndTooltip()
{
    QFETCH(int, button);
    QFETCH(QString, tip);
    QFETCH(int, normalX);
    QFETCH(int, hoverX);
    QFETCH(QSize, cell);
    Opened opened;
    QVERIFY(opened.exposed);
    PictureButton *picture = opened.box->button(button);
    QCOMPARE(picture->imageX(), normalX);
    QCOMPARE(picture->image().size(), cell);
    QCOMPARE(imageColour(picture), Normal0);

    QTest::mouseMove(picture, QPoint(5, 5));
    QTRY_COMPARE_WITH_TIMEOUT(picture->imageX(), hoverX, 20000);
    QCOMPARE(picture->image().size(), cell);
    QCOMPARE(imageColour(picture), Hover0);
    auto *tipLabel = opened.box->findChild<QLabel *>("bo_tip");
    QWidget *panel = opened.child("P1");
    QVERIFY(panel->isVisible());
    QCOMPARE(tipLabel->text(), tip);
    QCOMPARE(tipLabel->pos(), QPoint(2, 2));
    // The tip panel sits 5 px left of the button at y 21 and is 5 px larger than its label each
    // way.
    QCOMPARE(panel->geometry(), QRect(picture->x() - 5, 21, tipLabel->width() + 5, tipLabel->height() + 5));

    // A point well inside the box but away from the title bar leaves the button and ends the
    // hover.
    QTest::mouseMove(opened.box, QPoint(100, 200));
    QTRY_COMPARE_WITH_TIMEOUT(picture->imageX(), normalX, 20000);
    QCOMPARE(imageColour(picture), Normal0);
    QVERIFY(!panel->isVisible());
}

void TestMusicBox::minimiseShowsTheMainWindow()
{
    Opened opened;
    QVERIFY(opened.exposed);
    // The button is put into its hover state first, so the check below shows that minimising
    // returns it to the normal cell and hides the tip.
    opened.box->npc_Hover(0, true);
    QTest::mouseClick(opened.box->button(0), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY_WITH_TIMEOUT(opened.box->isMinimized(), 20000);
    QVERIFY(opened.mainWindow.isVisible());
    QVERIFY(!opened.child("P1")->isVisible());
    QCOMPARE(opened.box->button(0)->imageX(), 45);
    QVERIFY(!opened.box.isNull());
    // Minimising keeps the page: there is still only its first load.
    QCOMPARE(opened.web()->loads.size(), 1);
}

void TestMusicBox::closeShowsTheMainWindowAndUnloads()
{
    Opened opened;
    QVERIFY(opened.exposed);
    QTest::mouseClick(opened.box->button(1), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(opened.mainWindow.isVisible());
    // The box is deleted after the click rather than inside it, so the QPointer is polled until it
    // is null.
    QTRY_VERIFY_WITH_TIMEOUT(opened.box.isNull(), 20000);
}

void TestMusicBox::pageDialogsAreSilencedAndNoMenuShows()
{
    Opened opened;
    FakeWebView *web = opened.web();
    QVERIFY(!web->silent);
    emit web->downloadBegin();
    // The start of a download switches the view to silent.
    QVERIFY(web->silent);

    emit web->contextMenuRequested(QStringLiteral("http://127.0.0.1:9/portal/a.html"), QPoint(50, 50));
    QCoreApplication::processEvents();
    // A context-menu request from the page must open no popup and leave no visible QMenu among the
    // top-level windows.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<QMenu *>(top) && top->isVisible()));
}

// QTEST_MAIN gives the test a full QApplication, since the box is a widget.
QTEST_MAIN(TestMusicBox)
#include "test_music_box.moc"
