/*
 * Turns the title band's picture buttons (npc 0..12) into working controls. Each button's picture
 * is a cell cut from one of the skin strips in ppt, chosen by button index, hover, and state read
 * back from tooltips or the frame. The state lives in those tooltips, in qk's text and in
 * MainState's PlaybackTab. Clicks change that state and then call ShellLayout to lay the window
 * out again. The close button keeps its first-close question and the user's answer in the settings
 * file. Skins calls PaintButtons and npc_Click after each change of skin.
 */
#include "shell/TitleBar.h"
#include "shell/WindowTexts.h"

#include "shell/ReadableText.h"

#include "core/MainState.h"
#include "core/settings/Settings.h"
#include "platform/Dialogs.h"
#include "platform/WebView.h"
#include "shell/BorderlessFrame.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"
#include "shell/ShellLayout.h"
#include "shell/TooltipPanel.h"

#include <QLabel>
#include <QMenu>

namespace {

// Label colours: jbi rests blue and qk rests grey, and each turns dark red while hovered.
const QColor Blue(0, 0, 255);
const QColor Grey(90, 90, 90);
const QColor DarkRed(128, 0, 0);

// A strip and the left edge of a cell in it.
struct Cell {
    int strip;
    int x;
};

// The design size of each button.
const QSize ButtonSizes[13] = {{24, 19}, {24, 19}, {33, 19}, {21, 19}, {21, 19}, {24, 19}, {6, 83},
                               {10, 10}, {120, 32}, {120, 32}, {161, 25}, {57, 20}, {57, 20}};


} // namespace

TitleBar::TitleBar(MainWidgets &widgets, MainState &state, ShellLayout &layout, BorderlessFrame &frame,
                   Dialogs &dialogs, const QString &settingsPath, QObject *parent)
    : QObject(parent), w(widgets), m_state(state), m_layout(layout), m_frame(frame), m_dialogs(dialogs),
      m_settingsPath(settingsPath)
{
    // Compact mode also returns a maximized window to its size: the button shows it too.
    connect(&m_frame, &BorderlessFrame::maximizedChanged, this, &TitleBar::showMaximizeState);
}

QString TitleBar::CloseQuestion()
{
    return tr("关闭 Zorbidud 最小化到托盘吗？");
}

// setImage's case 1 reads isMaximized, so the picture follows the frame as well as the tooltip.
void TitleBar::showMaximizeState(bool maximized)
{
    w.npc[1]->setToolTip(maximized ? tr("还原") : tr("最大化"));
    setNormalImage(1);
}

void TitleBar::setMenus(QMenu *skinMenu, QMenu *mainMenu)
{
    m_skinMenu = skinMenu;
    m_mainMenu = mainMenu;
}

// Buttons 6 and 8..12 return without a change. For example, button 1 hovered on a normal window
// shows ppt[2] from x 68, 24 x 19.
void TitleBar::setImage(int i, bool hover)
{
    PictureButton *button = w.npc[i];
    const QString tip = button->toolTip();
    // The normal and the hover cell of each button (hover cells of 0, 1, 2, 5 start a pixel left).
    std::pair<Cell, Cell> cells;
    switch (i) {
    case 0: cells = {{1, 45}, {2, 44}}; break;
    // While maximized, both cells come from strip 5, at x 0 and x 24.
    case 1: cells = m_frame.isMaximized() ? std::pair<Cell, Cell>{{5, 0}, {5, 24}} : std::pair<Cell, Cell>{{1, 69}, {2, 68}}; break;
    case 2: cells = {{1, 93}, {2, 92}}; break;
    case 3: cells = {{1, 0}, {2, 0}}; break;
    // While the tooltip offers Pin, the unpinned cells are at x 0 and 21; once pinned, they are at
    // x 42 and 63.
    case 4: cells = tip == WindowTexts::Pin() ? std::pair<Cell, Cell>{{6, 0}, {6, 21}} : std::pair<Cell, Cell>{{6, 42}, {6, 63}}; break;
    case 5: cells = {{1, 21}, {2, 20}}; break;
    case 7: cells = tip == WindowTexts::Close() ? std::pair<Cell, Cell>{{4, 30}, {4, 10}} : std::pair<Cell, Cell>{{4, 20}, {4, 0}}; break;
    default: return;
    }
    const Cell cell = hover ? cells.second : cells.first;
    button->setImage(w.ppt[cell.strip], QRect(QPoint(cell.x, 0), ButtonSizes[i]));
}

void TitleBar::setNormalImage(int i)
{
    setImage(i, false);
}

void TitleBar::npc_Hover(int i, bool inside, const QPoint &)
{
    w.window->setCursor(Qt::ArrowCursor);
    // Only buttons 0..5 and 7 change picture on hover, and only 0..5 get the tooltip panel.
    // Leaving any button hides it.
    if (i <= 5 || i == 7)
        setImage(i, inside);
    if (inside && i <= 5)
        TooltipPanel::ShowUnder(w.P1, w.bo_tip, w.npc[i]);
    if (!inside)
        w.P1->hide();
}

void TitleBar::resetLabelColours()
{
    SetReadableTextColour(w.jbi, Blue);
    SetReadableTextColour(w.qk, Grey);
}

void TitleBar::popMenu(QMenu *menu, int i)
{
    if (!menu)
        return;
    const PictureButton *button = w.npc[i];
    // The point is mapped from the window, so the menu lands 15 px left of the button and 20 px
    // below its top only while the button's position is in window coordinates.
    menu->popup(w.window->mapToGlobal(QPoint(button->x() - 15, button->y() + 20)));
}

void TitleBar::npc_Click(int i)
{
    // Every click first drops the tooltip panel and returns both labels to their resting colours.
    w.P1->hide();
    resetLabelColours();
    PictureButton *button = w.npc[i];
    switch (i) {
    case 0:
        w.window->showMinimized();
        setNormalImage(0);
        break;
    case 1:
        // The picture and tooltip are updated through maximizedChanged, not here.
        if (m_frame.isMaximized())
            m_frame.restore();
        else
            m_frame.maximize();
        break;
    case 2: {
        setNormalImage(2);
        // ts 3 marks the first close. It is set to 1 at once, so the question is asked only that
        // once. Answering yes stores quit 2 and hides; no stores quit 1 and quits. On later
        // closes, quit 1 quits, and any other value, 0 and 2 included, hides the window.
        const int ts = SettingNumber(ReadSetting(m_settingsPath, "S_q", "ts", "0"));
        const int quit = SettingNumber(ReadSetting(m_settingsPath, "S_q", "quit", "0"));
        if (ts == 3) {
            WriteSetting("S_q", "ts", "1", m_settingsPath);
            if (m_dialogs.askYesNo(tr("提示："), CloseQuestion())) {
                WriteSetting("S_q", "quit", "2", m_settingsPath);
                w.window->hide();
            } else {
                WriteSetting("S_q", "quit", "1", m_settingsPath);
                // Without a quit function set, choosing to quit only stores the choice and the
                // window stays.
                if (m_quit)
                    m_quit();
            }
        } else if (quit == 1) {
            if (m_quit)
                m_quit();
        } else {
            w.window->hide();
        }
        break;
    }
    case 3:
        setNormalImage(3);
        popMenu(m_skinMenu, 3);
        break;
    case 4:
        // The tooltip holds the state. Pin means not on top yet, so the click puts the window on
        // top and offers Unpin.
        if (button->toolTip() == WindowTexts::Pin()) {
            button->setToolTip(WindowTexts::Unpin());
            m_layout.zhi_d(1);
        } else {
            button->setToolTip(WindowTexts::Pin());
            m_layout.zhi_d(0);
        }
        setNormalImage(4);
        break;
    case 5:
        setNormalImage(5);
        popMenu(m_mainMenu, 5);
        break;
    case 6:
        // The content is laid out first, then the player area within it.
        if (button->toolTip() == WindowTexts::HidePanel()) {
            button->setToolTip(WindowTexts::ShowPanel());
            w.l2->hide();
        } else {
            w.l2->show();
            button->setToolTip(WindowTexts::HidePanel());
        }
        m_layout.LayoutContent();
        m_layout.layoutPlayerArea();
        break;
    case 7:
        // setImage's case 7 picks its glyph from this tooltip, so toggling it flips the glyph too.
        button->setToolTip(button->toolTip() == WindowTexts::Close() ? WindowTexts::Open() : WindowTexts::Close());
        m_layout.LayoutSidePanel();
        break;
    case 8:
        // Channel tab: both tab pictures come from strip 7, PlaybackTab becomes 0, and the current
        // tab is disabled so it cannot be clicked again.
        w.npc[8]->setImage(w.ppt[7], QRect(0, 0, 120, 32));
        w.npc[9]->setImage(w.ppt[7], QRect(120, 0, 120, 32));
        w.Pic1->show();
        for (QWidget *hidden : {w.Pic2, w.qvod, static_cast<QWidget *>(w.jian), w.Pic5})
            hidden->hide();
        // A loading cover or an error panel still up is the channel tab's, and lies over it.
        if (!w.wait->isHidden())
            w.wait->raise();
        m_state.PlaybackTab = 0;
        (w.qk->text() == WindowTexts::ClearList() ? w.Pic4 : w.Pic3)->show();
        w.npc[9]->setEnabled(true);
        w.npc[8]->setEnabled(false);
        break;
    case 9:
        w.npc[8]->setImage(w.ppt[8], QRect(0, 0, 120, 32));
        w.npc[9]->setImage(w.ppt[8], QRect(120, 0, 120, 32));
        w.Pic1->hide();
        w.wait->hide();
        w.jian->show();
        w.Pic3->hide();
        m_state.PlaybackTab = 1;
        // SourceKind picks the list sub-tab: 1 clicks 11, 2 clicks 12, and anything else shows the
        // panel matching qk's text.
        if (m_state.SourceKind == 1)
            npc_Click(11);
        else if (m_state.SourceKind == 2)
            npc_Click(12);
        else
            (w.qk->text() == WindowTexts::ClearList() ? w.Pic4 : w.Pic5)->show();
        // WebPlayMode 1 shows Pic2. Any other mode shows qvod and loads a blank page into web view
        // 2.
        if (m_state.WebPlayMode == 1) {
            w.qvod->hide();
            w.Pic2->show();
        } else {
            w.qvod->show();
            w.Pic2->hide();
            w.web.open(2, QStringLiteral("about:blank"));
        }
        w.npc[9]->setEnabled(false);
        w.npc[8]->setEnabled(true);
        break;
    case 11:
        // qk's text records the sub-tab that is showing; tabs 8 and 9, and Skins, read it back.
        w.npc[11]->setImage(w.ppt[9], QRect(0, 0, 57, 20));
        w.npc[12]->setImage(w.ppt[9], QRect(57, 0, 57, 20));
        (m_state.PlaybackTab == 1 ? w.Pic5 : w.Pic3)->show();
        w.Pic4->hide();
        w.qk->setText(WindowTexts::ClearTasks());
        w.npc[11]->setEnabled(false);
        w.npc[12]->setEnabled(true);
        break;
    case 12:
        // Sub-tab 12 takes the two cells at x 171 and 114 of strip 9, the ones PaintButtons does
        // not draw.
        w.npc[11]->setImage(w.ppt[9], QRect(171, 0, 57, 20));
        w.npc[12]->setImage(w.ppt[9], QRect(114, 0, 57, 20));
        w.qk->setText(WindowTexts::ClearList());
        w.Pic4->show();
        w.Pic5->hide();
        w.Pic3->hide();
        w.npc[11]->setEnabled(true);
        w.npc[12]->setEnabled(false);
        break;
    default:
        break;
    }
}

void TitleBar::PaintButtons()
{
    // Repaints every button in its normal look, whatever state it is in.
    for (int i : {0, 1, 2, 5, 3, 4})
        setNormalImage(i);
    // The user-box toggle keeps the glyph of its state (the strip has no 50 x 20 block to show).
    w.npc[7]->setImage(w.ppt[4], QRect(w.npc[7]->toolTip() == WindowTexts::Open() ? 20 : 30, 0, 10, 10));
    w.npc[8]->setImage(w.ppt[7], QRect(0, 0, 120, 32));
    w.npc[9]->setImage(w.ppt[7], QRect(120, 0, 120, 32));
    // npc[10] shows only a 3 x 25 slice of strip 10.
    w.npc[10]->setImage(w.ppt[10], QRect(0, 0, 3, 25));
    w.npc[11]->setImage(w.ppt[9], QRect(0, 0, 57, 20));
    w.npc[12]->setImage(w.ppt[9], QRect(57, 0, 57, 20));
}

void TitleBar::surfaceHovered(QWidget *widget)
{
    // On shan only qk returns to grey; jbi keeps its colour. bo_ad is matched by object name
    // rather than by a widget pointer.
    w.window->setCursor(Qt::ArrowCursor);
    if (widget == w.jbi) {
        SetReadableTextColour(w.jbi, DarkRed);
    } else if (widget == w.qk) {
        SetReadableTextColour(w.qk, DarkRed);
    } else if (widget == w.bo_foot) {
        resetLabelColours();
    } else if (widget == w.shan) {
        SetReadableTextColour(w.qk, Grey);
    } else if (widget == w.window) {
        resetLabelColours();
    } else if (widget && widget->objectName() == QStringLiteral("bo_ad")) {
        SetReadableTextColour(w.jbi, Blue);
    }
}

void TitleBar::zhu_Hover(int i, bool inside)
{
    QPalette palette = w.zhu[i]->palette();
    // Leaving restores zz's Window colour, the panel colour the current skin set.
    palette.setColor(QPalette::Window, inside ? QColor(Qt::white) : w.zz->palette().color(QPalette::Window));
    w.zhu[i]->setPalette(palette);
}
