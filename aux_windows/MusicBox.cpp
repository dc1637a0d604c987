/*
 * Builds the music box: a frameless window painted from skin strips. It holds a web view of the
 * service's music page inside a container, plus minimise and close picture buttons that share one
 * tooltip panel. paintFrame places the buttons and resets their images, layoutContent sizes the
 * container and the view, and resizeEvent reruns both. Minimising or closing brings the main
 * window back, and dragging the window's surface moves it.
 */
#include "aux_windows/MusicBox.h"

#include "core/addresses/ServiceAddresses.h"
#include "platform/WebView.h"
#include "shell/BorderlessFrame.h"
#include "shell/FramePieces.h"
#include "shell/PictureButton.h"
#include "shell/TooltipPanel.h"

#include <QLabel>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

// The skin strips the box paints from: the frame pieces, the buttons' normal and hover cells.
constexpr int FramePieces = 0;
// Indices into the skin pieces given at construction; only the first three slots are read here.
constexpr int NormalButtons = 1;
constexpr int HoverButtons = 2;

// Each entry maps the window size to a destination rectangle and names its source cell in the
// frame strip; at 300 by 420 the left edge is drawn at (0, 20), 7 wide and 393 high.
const FramePiece Frame[] = {
    {[](int, int H) { return QRect(0, 20, 7, H - 27); }, QRect(0, 78, 7, 10)},          // left edge
    {[](int W, int H) { return QRect(W - 7, 20, 7, H - 27); }, QRect(73, 78, 7, 10)},   // right edge
    {[](int W, int H) { return QRect(7, H - 7, W - 14, 7); }, QRect(35, 101, 10, 7)},   // bottom edge
    {[](int, int H) { return QRect(0, H - 7, 7, 7); }, QRect(0, 101, 7, 7)},            // bottom-left corner
    {[](int W, int H) { return QRect(W - 7, H - 7, 7, 7); }, QRect(73, 101, 7, 7)},     // bottom-right corner
    {[](int W, int) { return QRect(7, 0, W - 14, 26); }, QRect(7, 0, 10, 26)},          // title bar middle
    {[](int, int) { return QRect(0, 0, 7, 26); }, QRect(0, 0, 7, 26)},                  // title bar left end
    {[](int W, int) { return QRect(W - 7, 0, 7, 26); }, QRect(73, 0, 7, 26)},           // title bar right end
};

// Per button (0 minimise, 1 close): caption, size, and x of its normal and hover cells.
struct ButtonLook {
    const char *tip;
    QSize size;
    int normalX;
    int hoverX;
};

// Hover cells sit one pixel left of the normal cells; both are cut from the top row of their
// strips.
const ButtonLook Buttons[2] = {
    {QT_TRANSLATE_NOOP("MusicBox", "最小化"), {24, 18}, 45, 44},
    {QT_TRANSLATE_NOOP("MusicBox", "关闭"), {33, 18}, 93, 92},
};

}  // namespace

MusicBox::MusicBox(WebViewFactory &webViews, const std::array<QPixmap, 12> &skinPieces, QWidget *mainWindow,
                   const QIcon &icon, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint),
      m_pieces(skinPieces), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("music"));
    setWindowTitle(tr("音乐盒"));
    setWindowIcon(icon);
    setAttribute(Qt::WA_DeleteOnClose);

    ni_name = new QLabel(tr("音乐盒"), this);
    ni_name->setObjectName(QStringLiteral("ni_name"));
    ni_name->adjustSize();
    zz = new QWidget(this);
    zz->setObjectName(QStringLiteral("zz"));
    m_web = webViews.createWebView(QStringLiteral("Web1"), zz);
    // Dialog boxes of the page's own scripts stay quiet; the view never shows a context menu.
    connect(m_web, &WebView::downloadBegin, m_web, [this] { m_web->setSilent(true); });

    for (int i = 0; i < 2; ++i) {
        npc[i] = new PictureButton(QStringLiteral("npc"), i, this);
        npc[i]->setToolTip(tr(Buttons[i].tip));
        connect(npc[i], &PictureButton::hovered, this, [this](int index, bool inside) { npc_Hover(index, inside); });
        connect(npc[i], &PictureButton::clicked, this, &MusicBox::npc_Click);
    }

    // One tooltip panel serves both buttons.
    P1 = TooltipPanel::Make(this, &bo_tip);

    const QRect area = screen()->availableGeometry();
    // The box asks for 300 by 420 but is never larger than the screen's available area.
    resize(QSize(300, 420).boundedTo(area.size()));
    if (mainWindow) {
        // Centred on the main window, then clamped into the available area; a main window near the
        // right edge pushes x back to area.right() - width() + 1.
        const QPoint centred = mainWindow->geometry().center() - rect().center();
        move(qBound(area.left(), centred.x(), area.right() - width() + 1),
             qBound(area.top(), centred.y(), area.bottom() - height() + 1));
    }
    // Buttons and content are placed for the first size here; resizeEvent repeats this for later
    // sizes.
    paintFrame();
    layoutContent();
    m_web->navigate(ServiceBaseUrl() + PagePath);
}

void MusicBox::repaintSkin()
{
    paintFrame();
}

void MusicBox::paintFrame()
{
    update();
    BorderlessFrame::RoundWindowCorners(this);
    // Close sits 38 pixels from the right edge and minimise 24 pixels left of it: at width 300,
    // close is at x=262 and minimise at x=238.
    npc[1]->setGeometry(QRect(QPoint(width() - 38, 0), Buttons[1].size));
    npc[0]->setGeometry(QRect(QPoint(npc[1]->x() - 24, 0), Buttons[0].size));
    // Both images go back to normal, so a hover highlight does not outlast a repaint of the skin.
    setButtonImage(0, false);
    setButtonImage(1, false);
}

void MusicBox::layoutContent()
{
    ni_name->move(18, 8);
    zz->setGeometry(3, 25, width() - 6, height() - 30);
    // The view is made larger than its container and shifted up and left, so the container's edges
    // cut 7 pixels off the page's left, 10 off its top and 2 off its right and bottom.
    m_web->widget()->setGeometry(-7, -10, zz->width() + 9, zz->height() + 12);
}

void MusicBox::setButtonImage(int i, bool hover)
{
    const ButtonLook &look = Buttons[i];
    // Normal and hover cells come from different strips, at different x but the same size.
    npc[i]->setImage(m_pieces[hover ? HoverButtons : NormalButtons],
                     QRect(QPoint(hover ? look.hoverX : look.normalX, 0), look.size));
}

void MusicBox::npc_Hover(int i, bool inside)
{
    setButtonImage(i, inside);
    if (inside)
        TooltipPanel::ShowUnder(P1, bo_tip, npc[i]);
    else
        P1->hide();
}

void MusicBox::npc_Click(int i)
{
    // The tooltip is hidden and the button reset before it acts, whichever button it is.
    P1->hide();
    setButtonImage(i, false);
    if (i == 0) {
        showMinimized();
        // Minimising the box also shows and raises the main window.
        showMainWindow();
    } else {
        // Closing goes through closeEvent, which brings the main window back too.
        close();
    }
}

void MusicBox::closeEvent(QCloseEvent *event)
{
    // Closed by its button or by the desktop: the main window comes back and the box unloads.
    P1->hide();
    showMainWindow();
    // Accepting lets WA_DeleteOnClose destroy the box together with its web view.
    event->accept();
}

void MusicBox::showMainWindow()
{
    // Without a main window, minimising and closing affect only the box.
    if (!m_mainWindow)
        return;
    m_mainWindow->show();
    m_mainWindow->raise();
}

void MusicBox::paintEvent(QPaintEvent *)
{
    const QPixmap &pieces = m_pieces[FramePieces];
    // Without the frame strip, nothing is painted.
    if (pieces.isNull())
        return;
    QPainter painter(this);
    PaintFramePieces(painter, pieces, Frame, size());
}

void MusicBox::resizeEvent(QResizeEvent *)
{
    // A size change while minimised is ignored, so the layout keeps the last shown size.
    if (isMinimized())
        return;
    paintFrame();
    layoutContent();
}

void MusicBox::mousePressEvent(QMouseEvent *event)
{
    // m_surfaceMove follows a drag from this press through the moves to the release and moves the
    // window.
    m_surfaceMove.pressed(event->buttons());
}

void MusicBox::mouseMoveEvent(QMouseEvent *event)
{
    m_surfaceMove.moved(this, event->buttons());
}

void MusicBox::mouseReleaseEvent(QMouseEvent *)
{
    m_surfaceMove.released();
}
