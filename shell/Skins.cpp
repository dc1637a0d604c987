/*
 * Loads the button pictures once at construction and applies one of four colour skins to the main
 * window. p_p paints the skin's colours on the panels and loads its twelve frame pieces into ppt.
 * It then repaints the title-bar buttons and re-clicks whichever tab and list sub-tab are showing,
 * so their pictures come from the new pieces. The first call only gives the transport buttons
 * their pictures; later calls also redraw the frame, re-lay the content and store the choice.
 */
#include "shell/Skins.h"
#include "shell/WindowTexts.h"
#include "shell/ReadableText.h"

#include "core/settings/Settings.h"
#include "resources/skins/SkinArt.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"
#include "shell/ShellLayout.h"
#include "shell/TitleBar.h"

#include <QColor>
#include <QLabel>
#include <QWidget>

namespace {

// A plain child QWidget paints its palette's Window colour only with auto-fill turned on.
void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Transport buttons and the picture each shows first.
constexpr int FirstTransportPicture[7] = {2, 3, 7, 11, 0, 14, 17};

} // namespace

Skins::Skins(MainWidgets &widgets, ShellLayout &layout, TitleBar &titleBar, const QString &settingsPath)
    : w(widgets), m_layout(layout), m_titleBar(titleBar), m_settingsPath(settingsPath)
{
    for (int slot = 0; slot < int(w.but.size()); ++slot)
        w.but[slot] = SkinArt::load(SkinArt::buttonPath(slot));
}

void Skins::p_p(int skin)
{
    // Any number outside the four skins leaves the window as it is.
    if (skin < 0 || skin > 3)
        return;
    const SkinArt::Skin &colours = SkinArt::skins()[skin];
    setBackground(w.zz, colours.panel);
    setBackground(w.L1, colours.accent);
    setBackground(w.l2, colours.accent);
    setBackground(w.u_k, colours.panel);
    for (PictureButton *button : w.zhu)
        setBackground(button, colours.panel);
    // Pieces are numbered 1..12 on disk but held in ppt[0..11]. A piece that fails to load keeps
    // the previous skin's picture, or stays empty on the first call.
    for (int piece = 1; piece <= 12; ++piece) {
        const QPixmap picture = SkinArt::load(SkinArt::piecePath(skin, piece));
        if (!picture.isNull())
            w.ppt[piece - 1] = picture;
    }
    // npc[7] keeps the glyph of its state: x 20 of ppt[4] when its tooltip reads Open, otherwise x
    // 30.
    if (m_applied) {
        m_layout.PaintFrame();
        m_layout.LayoutContent();
        WriteSetting("Skin", "Num", QString::number(skin), m_settingsPath);
        const bool collapsed = w.npc[7]->toolTip() == WindowTexts::Open();
        w.npc[7]->setImage(w.ppt[4], QRect(collapsed ? 20 : 30, 0, 10, 10));
    } else {
        for (int i = 0; i < 7; ++i)
            w.bo_but[i]->setImage(w.but[FirstTransportPicture[i]]);
    }
    m_applied = true;
    m_titleBar.PaintButtons();
    // PaintButtons always draws the tab buttons in the first tab's look, so the visible player tab
    // and the list sub-tab are clicked again to take their own cells from the new pieces.
    if (w.Pic2->isVisible() || w.qvod->isVisible())
        m_titleBar.npc_Click(9);
    if (w.qk->text() == WindowTexts::ClearList())
        m_titleBar.npc_Click(12);
    for (PictureButton *button : w.bo_but)
        setBackground(button, colours.panel);
    setBackground(w.bo_foot, colours.panel);
    setBackground(w.yin, colours.panel);
    RefreshReadableColours(w.window);
    if (m_repaintOthers)
        m_repaintOthers();
}
