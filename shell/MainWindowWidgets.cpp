/*
 * Builds the main window's widget tree into a MainWidgets in three stages (title band, main area,
 * side panel), then adds tooltips, the custom tooltip panel and the holders of web views 2 to 5.
 * The order matters. The npc buttons are spread over all three stages, so the tooltip loop can
 * only run after all of them. View 1 gets its holder, page and first turn, and is made, inside the
 * main-area stage. Views 2 to 5 get their holders only at the very end, so none of them can be
 * made while the window is still being built.
 */
#include "shell/MainWindowWidgets.h"

#include "core/addresses/ServiceAddresses.h"
#include "resources/skins/SkinArt.h"
#include "shell/MainWidgets.h"
#include "shell/NamedWidgets.h"
#include "shell/PictureButton.h"
#include "shell/TooltipPanel.h"
#include "shell/WindowTexts.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>

using NamedWidgets::container;
using NamedWidgets::label;

namespace {

// How long the views shown at start wait for the portal's home page before they load theirs.
constexpr int PortalFirstTurnMs = 1000;

void buildTitleBand(MainWidgets &w)
{
    QWidget *window = w.window;
    // Only these npc slots are children of the window itself: npc[6] is made in the main area, and
    // npc[7], npc[10], npc[11] and npc[12] are made in the side panel.
    for (int i : {0, 1, 2, 3, 4, 5, 8, 9})
        w.npc[i] = new PictureButton("npc", i, window);
    w.ni_name = label("ni_name", "Zorbidud", window);
    w.ni_bo1 = label("ni_bo1", QString(), window);
    // ni_bo1, jian and jbi start hidden. ShellLayout::jian_Click shows ni_bo1 and jbi for compact
    // mode, and ShellLayout::jbi_Click shows jian again.
    w.ni_bo1->hide();
    w.jian = label("jian", QCoreApplication::translate("MainWindowWidgets", "⊙精简模式"), window);
    w.jian->setToolTip(QCoreApplication::translate("MainWindowWidgets", "独立窗口播放"));
    w.jian->hide();
    w.jbi = label("jbi", "x", window);
    w.jbi->setToolTip(QCoreApplication::translate("MainWindowWidgets", "还原"));
    w.jbi->hide();
    for (int i = 0; i < 2; ++i) {
        const auto picture = i == 0 ? SkinArt::Picture::MusicBox : SkinArt::Picture::Games;
        w.i_pp[i] = new PictureButton("i_pp", i, window);
        w.i_pp[i]->setImage(SkinArt::load(SkinArt::picturePath(picture)));
        // paintEvent stretches the picture over rect(), so the button is sized to the picture to
        // show it unscaled.
        w.i_pp[i]->resize(SkinArt::pictureSize(picture));
    }
}

void buildMainArea(MainWidgets &w, WebViewFactory *webViews)
{
    w.zz = container("zz", w.window);
    // Only the bare frame drags the window: presses in the content area stop there.
    w.zz->setAttribute(Qt::WA_NoMousePropagation);
    // The side-panel toggle is a child of zz, so it moves with the content area;
    // ShellLayout::LayoutContent places it between L1 and l2.
    w.npc[6] = new PictureButton("npc", 6, w.zz);
    w.L1 = container("L1", w.zz);
    w.l2 = container("l2", w.zz);

    // wait, qvod, Pic2 and Pic1 are siblings under L1, and each later one stacks above the earlier
    // ones. Only wait and Pic1 are visible at start.
    w.wait = container("wait", w.L1);
    w.jia = new QLabel(w.wait);
    w.jia->setObjectName("jia");
    w.jia->setPixmap(SkinArt::load(SkinArt::picturePath(SkinArt::Picture::Loading)));
    w.jia->adjustSize();
    w.webe = label("webe", QString(), w.wait);
    w.qvod = container("qvod", w.L1);
    w.qvod->hide();
    w.Pic2 = container("Pic2", w.L1);
    w.Pic2->hide();
    w.Pic1 = container("Pic1", w.L1);
    // The views are made when first needed. The portal's comes first of all: its home page
    // loads while the rest of the window is built, and the views shown beside it wait for it.
    w.web.setFactory(webViews);
    // These four steps must stay in this order. The holder and the page have to be known before
    // the view is made, and giveFirstTurnTo must be called before view 1 exists.
    w.web.setHolder(1, w.Pic1);
    w.web.open(1, ServiceBaseUrl() + "?31");
    // Views whose containers are shown before the portal's first page has loaded wait for it, but
    // never longer than PortalFirstTurnMs, 1000 ms.
    w.web.giveFirstTurnTo(1, PortalFirstTurnMs);
    w.web.makeNow(1);
    // Puts the loading cover back on top, above Pic1 and the portal view, which were made after
    // it.
    w.wait->raise();
}

void buildSidePanel(MainWidgets &w)
{
    w.l3 = container("l3", w.l2);
    w.u_k = container("u_k", w.l3);
    const QString userButtons[3] = {QCoreApplication::translate("MainWindowWidgets", "首页"), QCoreApplication::translate("MainWindowWidgets", "我的"), QCoreApplication::translate("MainWindowWidgets", "发布")};
    for (int i = 0; i < 3; ++i) {
        w.zhu[i] = new PictureButton("zhu", i, w.u_k);
        w.zhu[i]->setCaption(userButtons[i]);
        w.zhu[i]->setAutoFillBackground(true);
        // Three buttons 45 pixels wide and 51 apart: x = 8, 59 and 110, all at y 24. This fits the
        // 161 × 46 user box set by LayoutSidePanel.
        w.zhu[i]->setGeometry(8 + i * 51, 24, 45, 18);
    }
    // The login and register texts sit on one row at x 44 and 92, right of Image1 at x 8.
    w.denglu[0] = label("denglu_0", WindowTexts::Login(), w.u_k);
    w.denglu[0]->move(44, 6);
    w.denglu[1] = label("denglu_1", QCoreApplication::translate("MainWindowWidgets", "注册"), w.u_k);
    w.denglu[1]->move(92, 6);
    w.Image1 = label("Image1", QString(), w.u_k);
    w.Image1->setGeometry(8, 4, 30, 16);
    w.shan = container("shan", w.l3);
    // Its height of 20 is relied on elsewhere: LayoutAll puts shan 20 pixels above the bottom of
    // l3, and LayoutSidePanel takes shan's height off the lists.
    w.shan->resize(160, 20);
    w.qk = label("qk", WindowTexts::ClearTasks(), w.shan);
    // A horizontal rule that LayoutAll stretches one pixel high across the top of shan.
    w.Line1 = new QFrame(w.shan);
    w.Line1->setObjectName("Line1");
    w.Line1->setFrameShape(QFrame::HLine);
    // Pic3, Pic4 and Pic5 all get the same geometry from LayoutSidePanel, and only Pic3 is visible
    // at start.
    w.Pic4 = container("Pic4", w.l3);
    w.Pic4->hide();
    w.Pic3 = container("Pic3", w.l3);
    w.Pic5 = container("Pic5", w.l3);
    w.Pic5->hide();
    w.npc[10] = new PictureButton("npc", 10, w.l3);
    // npc[7], npc[11] and npc[12] are children of the npc[10] bar. They move with it when
    // LayoutSidePanel shifts the bar between y 0 and y 46.
    w.npc[7] = new PictureButton("npc", 7, w.npc[10]);
    w.npc[11] = new PictureButton("npc", 11, w.npc[10]);
    w.npc[12] = new PictureButton("npc", 12, w.npc[10]);
}

} // namespace

void BuildMainWindowWidgets(MainWidgets &w, WebViewFactory *webViews)
{
    buildTitleBand(w);
    buildMainArea(w, webViews);
    buildSidePanel(w);
    // These tooltips are also state that ShellLayout reads back. npc[6] starting with HidePanel()
    // means the side panel is shown, npc[4] with Pin() means the window is not pinned, and npc[7]
    // with Close() means the side box starts open, as long as Close() differs from Open().
    const QString buttonTips[8] = {QCoreApplication::translate("MainWindowWidgets", "最小化"), QCoreApplication::translate("MainWindowWidgets", "最大化"), WindowTexts::Close(),
                                   QCoreApplication::translate("MainWindowWidgets", "换肤"), WindowTexts::Pin(), QCoreApplication::translate("MainWindowWidgets", "菜单"),
                                   WindowTexts::HidePanel(), WindowTexts::Close()};
    for (int i = 0; i < 8; ++i)
        w.npc[i]->setToolTip(buttonTips[i]);
    // npc[8] is left out of the tooltip loop, which stops at index 7.
    w.npc[8]->setEnabled(false);

    // The panel is given the address of w.bo_tip.
    w.P1 = TooltipPanel::Make(w.window, &w.bo_tip);

    // Indexed by view number, with size Count + 1. Slots 0 and 1 are unused here, because view 1's
    // holder was set in buildMainArea.
    const std::array<QWidget *, 6> holders{nullptr, nullptr, w.Pic2, w.Pic3, w.Pic4, w.Pic5};
    for (int number = 2; number <= LazyWebViews::Count; ++number)
        w.web.setHolder(number, holders[number]);
}
