/*
 * Lays out and paints the borderless main window in its two modes, normal and compact, working on
 * the shared MainWidgets and on the CompactMode flag in MainState. LayoutAll is the single entry
 * point: it clamps the window, has the frame repainted, and then places the title bar, content
 * area and side panel in that order, because each step reads geometry the previous one set. Sizes
 * are kept in twips, converted to pixels and bounded by the screen's work area. jian_Click and
 * jbi_Click switch modes by changing visibility, the minimum size and the size before laying
 * everything out again, and SaveSize stores the normal-mode size that jbi_Click reads back.
 * Several button tooltips are read as state: panel shown, side box open, window pinned.
 */
#include "shell/ShellLayout.h"
#include "shell/WindowTexts.h"

#include "core/MainState.h"
#include "core/settings/Settings.h"
#include "platform/WebView.h"
#include "shell/BorderlessFrame.h"
#include "shell/FramePieces.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"
#include "shell/ReadableText.h"
#include "shell/StayOnTop.h"
#include "shell/Twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Each piece maps the window size W × H to a target rectangle and names the cell of the skin strip
// stretched into it. For W = 800 and H = 600, the left edge is (0, 64, 35, 536) and the top band
// is (40, 0, 730, 64), ending at x 770 where the 30-pixel top-right corner begins.
const FramePiece NormalFrame[] = {
    {[](int, int H) { return QRect(0, 64, 35, H - 64); }, QRect(0, 74, 35, 16)},
    {[](int W, int H) { return QRect(W - 35, 64, 35, H - 64); }, QRect(45, 74, 35, 16)},
    {[](int W, int H) { return QRect(35, H - 28, W - 70, 28); }, QRect(35, 80, 10, 28)},
    {[](int, int H) { return QRect(0, H - 28, 35, 28); }, QRect(0, 80, 35, 28)},
    {[](int W, int H) { return QRect(W - 35, H - 28, 35, 28); }, QRect(45, 80, 35, 28)},
    {[](int W, int) { return QRect(40, 0, W - 70, 64); }, QRect(40, 0, 10, 64)},
    {[](int, int) { return QRect(0, 0, 40, 64); }, QRect(0, 0, 40, 64)},
    {[](int W, int) { return QRect(W - 30, 0, 30, 64); }, QRect(50, 0, 30, 64)},
};

// The compact frame is thin, with 7-pixel sides and a 20-pixel top. For W = 400, the top band is
// (7, 0, 386, 20), and each side runs from y 20 down to H − 7, where the bottom band starts.
const FramePiece CompactFrame[] = {
    {[](int, int H) { return QRect(0, 20, 7, H - 27); }, QRect(0, 78, 7, 10)},
    {[](int W, int H) { return QRect(W - 7, 20, 7, H - 27); }, QRect(73, 78, 7, 10)},
    {[](int W, int H) { return QRect(3, H - 7, W - 6, 7); }, QRect(35, 101, 10, 7)},
    {[](int, int H) { return QRect(0, H - 7, 3, 7); }, QRect(0, 101, 3, 7)},
    {[](int W, int H) { return QRect(W - 7, H - 7, 7, 7); }, QRect(73, 101, 7, 7)},
    {[](int W, int) { return QRect(7, 0, W - 14, 20); }, QRect(35, 64, 10, 20)},
    {[](int, int) { return QRect(0, 0, 7, 20); }, QRect(0, 64, 7, 20)},
    {[](int W, int) { return QRect(W - 7, 0, 7, 20); }, QRect(73, 64, 7, 20)},
};

} // namespace

ShellLayout::ShellLayout(MainWidgets &widgets, MainState &state, BorderlessFrame &frame, const QString &settingsPath)
    : w(widgets), m_state(state), m_frame(frame), m_settingsPath(settingsPath)
{
}

QSize ShellLayout::workArea() const
{
    // A window not yet on a screen uses the primary screen. With no screen at all, the area is
    // unbounded.
    const QScreen *screen = w.window->screen() ? w.window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

QSize ShellLayout::floorSize(int widthTwips, int heightTwips) const
{
    // The floor never exceeds the work area, so a minimum bigger than the screen is cut down to
    // the screen.
    return QSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips)).boundedTo(workArea());
}

void ShellLayout::resizeWithin(const QSize &size)
{
    w.window->resize(size.boundedTo(workArea()));
}

void ShellLayout::setFloor(int widthTwips, int heightTwips)
{
    w.window->setMinimumSize(floorSize(widthTwips, heightTwips));
}

bool ShellLayout::clampToMinimum(int minWidthTwips, int minHeightTwips)
{
    QWidget *window = w.window;
    // The window only grows here, never shrinks. The return value tells whether it had to grow.
    const QSize wanted = window->size().expandedTo(floorSize(minWidthTwips, minHeightTwips));
    if (wanted == window->size())
        return false;
    window->resize(wanted);
    return true;
}

void ShellLayout::LayoutAll()
{
    // Nothing is moved or clamped while the window is minimized.
    if (w.window->isMinimized())
        return;
    if (m_state.CompactMode == 1) {
        LayoutCompact();
        return;
    }
    // A maximized frame keeps its size, so it is not clamped.
    if (!m_frame.isMaximized())
        clampToMinimum(MinWidthTwips, MinHeightTwips);
    PaintFrame();
    LayoutTitleBar();
    LayoutContent();
    LayoutSidePanel();
    w.ni_name->move(46, 30);
    w.l3->setGeometry(1, 1, w.l2->width() - 2, w.l2->height() - 2);
    w.shan->setGeometry(0, w.l3->height() - 20, w.l3->width(), 20);
    // The clear button keeps 80 pixels at the right, more when its words need them.
    w.qk->move(w.shan->width() - qMax(80, w.qk->width() + 6), 6);
    w.Line1->setGeometry(0, 0, w.shan->width(), 1);
    layoutPlayerArea();
    // jian sits 160 pixels right of the npc[9] tab, on the title band's second row.
    w.jian->move(w.npc[9]->x() + 160, 50);
}

void ShellLayout::PaintFrame()
{
    w.window->update();
    BorderlessFrame::RoundWindowCorners(w.window);
    // The texts on the frame (title, "x") read on the colour of the band they lie on.
    if (!w.ppt[0].isNull()) {
        const QPoint band = m_state.CompactMode == 1 ? QPoint(40, 74) : QPoint(45, 32);
        const QColor surface = w.ppt[0].toImage().pixelColor(band * w.ppt[0].devicePixelRatio());
        // Texts are adjusted again only when the sampled colour changes, because
        // RefreshReadableColours walks every child of the window.
        if (w.window->property(PaintedSurfaceColour).value<QColor>() != surface) {
            w.window->setProperty(PaintedSurfaceColour, surface);
            RefreshReadableColours(w.window);
        }
    }
}

void ShellLayout::paintFrame(QPainter &painter) const
{
    const int W = w.window->width();
    const QPixmap &pieces = w.ppt[0];
    // The whole window is first filled with the content area's background, so it is painted even
    // when no skin strip is loaded.
    painter.fillRect(w.window->rect(), w.zz->palette().window());
    if (pieces.isNull())
        return;
    if (m_state.CompactMode == 1) {
        PaintFramePieces(painter, pieces, CompactFrame, w.window->size());
        return;
    }
    PaintFramePieces(painter, pieces, NormalFrame, w.window->size());
    // ppt[3] is drawn only in normal mode, 360 pixels from the right edge.
    painter.drawPixmap(W - 360, 2, w.ppt[3]);
}

void ShellLayout::LayoutTitleBar()
{
    const int W = w.window->width();
    // Buttons are placed right to left from the close button. For W = 800: npc[2] at 762, npc[1]
    // at 738, npc[0] at 714, npc[5] at 690, npc[3] at 666 and npc[4] at 644.
    w.npc[2]->setGeometry(W - 38, 0, 33, 19);
    w.npc[1]->setGeometry(w.npc[2]->x() - 24, 0, 24, 19);
    w.npc[0]->setGeometry(w.npc[1]->x() - 24, 0, 24, 19);
    w.npc[5]->setGeometry(w.npc[0]->x() - 24, 0, 24, 19);
    w.npc[3]->setGeometry(w.npc[5]->x() - 24, 0, 21, 19);
    w.npc[4]->setGeometry(w.npc[3]->x() - 22, 0, 21, 19);
    w.i_pp[1]->move(W - 83, 42);
    w.i_pp[0]->move(w.i_pp[1]->x() - 50, 42);
    w.npc[7]->setGeometry(147, 9, 10, 10);
    // The two tabs are centred around the middle: for W = 800, npc[8] is at 210 and npc[9] at 345.
    w.npc[8]->setGeometry(W / 2 - 190, 31, 120, 32);
    w.npc[9]->setGeometry(w.npc[8]->x() + 135, 31, 120, 32);
    // The content area leaves 4 pixels at each side, 64 for the title band and 10 at the bottom.
    w.zz->setGeometry(4, 64, W - 8, w.window->height() - 74);
}

void ShellLayout::LayoutContent()
{
    const int zw = w.zz->width();
    const int zh = w.zz->height();
    PictureButton *toggle = w.npc[6];
    toggle->resize(6, 83);
    w.l2->setGeometry(zw - 162, 0, 162, zh);
    // The toggle's tooltip is the panel state. While the panel is shown, the toggle sits at zw −
    // 168, just left of the 162-pixel panel; otherwise it sits at the right edge. It shows strip
    // cell 0 or 8 to match.
    const bool panelShown = toggle->toolTip() == WindowTexts::HidePanel();
    toggle->move(panelShown ? zw - 168 : zw - 6, toggle->y());
    toggle->setImage(w.ppt[11], QRect(panelShown ? 0 : 8, 0, 6, 83));
    // The toggle is centred a little above the middle: for zh = 500 it sits at y 205.
    toggle->setGeometry(toggle->x(), (zh - 90) / 2, 6, 83);
    // The main area ends where the toggle begins.
    w.L1->setGeometry(0, 0, toggle->x(), zh);
    const QRect inner(1, 1, w.L1->width() - 2, w.L1->height() - 2);
    w.Pic1->setGeometry(inner);
    w.Pic2->setGeometry(inner);
    w.wait->setGeometry(inner);
    w.jia->move((w.wait->width() - w.jia->width()) / 2, (zh - w.jia->height()) / 2 - 20);
    // Both views start 2 pixels up and to the left of their container and are wider and taller
    // than it, so their outer edges fall outside it and are cut off. A view that is not made yet
    // takes this place when it is made.
    w.web.place(1, QRect(-2, -2, w.Pic1->width() + 3, w.Pic1->height() + 4));
    w.web.place(2, QRect(-2, -2, w.Pic1->width() + 4, w.Pic1->height() + 4));
    w.webe->move(w.jia->x() + 40, w.jia->y() + w.jia->height() + 4);
}

void ShellLayout::LayoutSidePanel()
{
    w.u_k->setGeometry(0, 0, 161, 46);
    // The side box is collapsed when npc[7] offers Open(). The user box is then hidden and the bar
    // moves up to y 0.
    const bool collapsed = w.npc[7]->toolTip() == WindowTexts::Open();
    w.u_k->setVisible(!collapsed);
    w.npc[10]->setGeometry(0, collapsed ? 0 : 46, 161, 25);
    w.npc[7]->setImage(w.ppt[4], QRect(collapsed ? 20 : 30, 0, 10, 10));
    w.npc[11]->setGeometry(10, 5, 57, 20);
    w.npc[12]->setGeometry(80, 5, 57, 20);
    w.l2->setGeometry(w.zz->width() - 162, 0, 162, w.zz->height());
    w.l3->setGeometry(1, 1, w.l2->width() - 2, w.l2->height() - 2);
    const int top = w.npc[10]->y() + w.npc[10]->height() + 2;
    // For example, l3 440 high and not collapsed: top = 46 + 25 + 2 = 73, and height = 440 − 25 −
    // 46 − 20 = 349.
    const int height = w.l3->height() - w.npc[10]->height() - w.npc[10]->y() - w.shan->height();
    for (QWidget *pic : {w.Pic3, w.Pic4, w.Pic5})
        pic->setGeometry(0, top, w.l3->width(), height);
    // The side lists keep their left edge in view (their rows start with a "·" at the edge
    // of the page); their right edge is the panel's, as with the page's border cut off.
    w.web.place(3, QRect(0, -2, w.Pic3->width(), w.Pic3->height() + 4));
    // Views 4 and 5 take Pic5's size; Pic4 has the same size, set by the loop above.
    w.web.place(4, QRect(0, -2, w.Pic5->width(), w.Pic5->height() + 4));
    w.web.place(5, QRect(0, -2, w.Pic5->width(), w.Pic5->height() + 4));
}

void ShellLayout::LayoutCompact()
{
    // CompactMode is already 1, so the compact floor is applied here.
    clampToMinimum(CompactMinWidthTwips, CompactMinHeightTwips);
    const int W = w.window->width();
    const int H = w.window->height();
    PaintFrame();
    w.jbi->move(W - w.jbi->width() - 13, 0);
    if (!w.bo_name->text().isEmpty())
        w.ni_name->setText(w.bo_name->text());
    fitCompactTitle();
    w.ni_bo1->move(13, 5);
    // Keeps 3 pixels at each side and 20 at the top for the thin frame.
    w.zz->setGeometry(3, 20, W - 6, H - 23);
    w.L1->setGeometry(0, 0, w.zz->width(), w.zz->height());
    w.Pic2->setGeometry(0, 0, w.L1->width(), w.L1->height());
    // The view is 20 pixels taller than Pic2 and starts 20 pixels above it, so the top 20 pixels
    // of the page are hidden. For example, Pic2 300 high gives the rectangle (−2, −20, w + 4,
    // 320).
    w.web.place(2, QRect(-2, -20, w.Pic2->width() + 4, w.Pic2->height() + 20));
    layoutPlayerArea();
}

void ShellLayout::fitCompactTitle()
{
    w.ni_bo1->setText(w.ni_name->text());
    const int room = w.jbi->x() - 50;
    const int natural = w.ni_name->fontMetrics().horizontalAdvance(w.ni_name->text());
    // room is the space left of jbi less 50. For jbi at x 380, room is 330, so a title 400 pixels
    // wide wraps at 330 and its height follows the wrapped lines.
    if (room < natural) {
        w.ni_bo1->setWordWrap(true);
        // qMax(room, 1) keeps the width given to heightForWidth positive when jbi is very far
        // left.
        w.ni_bo1->resize(qMax(room, 0), w.ni_bo1->heightForWidth(qMax(room, 1)));
    } else {
        w.ni_bo1->setWordWrap(false);
        w.ni_bo1->adjustSize();
    }
}

void ShellLayout::layoutPlayerArea()
{
    // The player area is laid out by a callback; when none is set, nothing happens.
    if (m_layoutPlayerArea)
        m_layoutPlayerArea();
}

void ShellLayout::jian_Click()
{
    // The frame is restored and the window state cleared first, so the compact size below applies
    // to a normal window.
    m_frame.restore();
    w.window->setWindowState(Qt::WindowNoState);
    zhi_d(1);
    // The mode is set before LayoutAll, so LayoutAll goes to LayoutCompact.
    m_state.CompactMode = 1;
    for (QWidget *hidden : {static_cast<QWidget *>(w.bo_name), static_cast<QWidget *>(w.ni_name), w.l2,
                            static_cast<QWidget *>(w.jian)})
        hidden->hide();
    w.ni_bo1->show();
    w.jbi->show();
    for (PictureButton *button : w.npc)
        button->hide();
    // The floor has to drop before the resize; otherwise Qt would hold the window at the normal
    // minimum size.
    setFloor(CompactMinWidthTwips, CompactMinHeightTwips);
    resizeWithin(QSize(TwipsToPixels(CompactWidthTwips), TwipsToPixels(CompactHeightTwips)));
    LayoutAll();
}

void ShellLayout::jbi_Click()
{
    m_state.CompactMode = 0;
    // A tooltip still offering Pin() means the user never pinned the window, so the stay-on-top
    // set for compact mode is turned off. A pinned window stays on top.
    if (w.npc[4]->toolTip() == WindowTexts::Pin())
        zhi_d(0);
    w.ni_name->setText(QStringLiteral("Zorbidud"));
    w.bo_name->show();
    w.ni_name->show();
    w.ni_bo1->hide();
    w.jbi->hide();
    w.l2->setVisible(w.npc[6]->toolTip() == WindowTexts::HidePanel());
    w.jian->show();
    for (PictureButton *button : w.npc)
        button->show();
    // The normal floor is raised before the resize, for the same reason as in jian_Click.
    setFloor(MinWidthTwips, MinHeightTwips);
    const int width = SettingNumber(ReadSetting(m_settingsPath, "S_q", "h_w", "0"));
    const int height = SettingNumber(ReadSetting(m_settingsPath, "S_q", "h_h", "0"));
    // The saved size is in twips, and a missing setting reads "0". That gives an empty size, which
    // is grown to the floor, so a first run opens at the minimum.
    resizeWithin(QSize(TwipsToPixels(width), TwipsToPixels(height)).expandedTo(floorSize(MinWidthTwips, MinHeightTwips)));
    if (const QScreen *screen = w.window->screen()) {
        const QSize area = screen->size();
        // Centres the window on the whole screen, not on its work area.
        w.window->move((area.width() - w.window->width()) / 2, (area.height() - w.window->height()) / 2);
    }
    LayoutAll();
}

void ShellLayout::zhi_d(int mode)
{
    // StayOnTop is made on first use, as a child of the window.
    if (!m_stayOnTop)
        m_stayOnTop = new StayOnTop(w.window);
    m_stayOnTop->set(mode == 1);
}

void ShellLayout::SaveSize()
{
    // Only the normal, unmaximized size is saved, which is the size jbi_Click reads back when
    // leaving compact mode.
    if (m_state.CompactMode == 1 || m_frame.isMaximized())
        return;
    WriteSetting("S_q", "h_w", QString::number(PixelsToTwips(w.window->width())), m_settingsPath);
    WriteSetting("S_q", "h_h", QString::number(PixelsToTwips(w.window->height())), m_settingsPath);
}
