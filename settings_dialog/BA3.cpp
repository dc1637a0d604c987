/*
 * Builds and runs the settings window: a row of clickable labels acts as tabs over a stacked
 * layout of three pages, which are an about page, a page of nine check boxes, and a slot that
 * setDownloadsPage fills later. Each showing reloads the boxes from section S_q of the settings
 * file, and reloads the downloads page if one was set, so unapplied edits are gone when the window
 * reopens. Apply writes every box back and then applies the downloads page; OK applies and closes,
 * and Cancel only closes. The window also owns the popup menus and keeps their shutdown marks in
 * step with a toolbar button and a transport picture.
 */
#include "settings_dialog/BA3.h"

#include "settings_dialog/DownloadsPage.h"

#include "core/settings/Settings.h"
#include "playback/TransportBar.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"
#include "shell/PopupMenus.h"
#include "shell/ReadableText.h"
#include "shell/WindowTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The option each box edits (section S_q), and its caption, by box number.
struct Option {
    // Key under section S_q; the array index is the box number shared by m_boxes, the layout loops
    // and SaveOrder.
    const char *key;
    const char *caption;
};
const Option Options[9] = {
    {"s_size", QT_TRANSLATE_NOOP("BA3", "保存软件界面大小")}, {"s_h", QT_TRANSLATE_NOOP("BA3", "自动缓冲下一集")}, {"s_bo", QT_TRANSLATE_NOOP("BA3", "自动播放下一集")},
    {"s_jd", QT_TRANSLATE_NOOP("BA3", "记录影片播放进度")}, {"s_jj", QT_TRANSLATE_NOOP("BA3", "精简播放时隐藏播放工具条")}, {"quit", QT_TRANSLATE_NOOP("BA3", "关闭软件最小化到托盘")},
    {"qvodk", QT_TRANSLATE_NOOP("BA3", "关闭软件同时关闭快播(Qvod)")}, {"qvodqi", QT_TRANSLATE_NOOP("BA3", "启动软件不启动快播(Qvod)")}, {"s_pao", QT_TRANSLATE_NOOP("BA3", "托盘显示气泡提示")},
};
// The order in which apply writes the keys; it holds each of 0 to 8 once, so every box is written
// on each apply.
constexpr int SaveOrder[9] = {5, 6, 0, 1, 2, 3, 4, 7, 8};
const char *const TabCaptions[BA3::PageCount] = {QT_TRANSLATE_NOOP("BA3", "关于软件"), QT_TRANSLATE_NOOP("BA3", "软件设置"),
                                                 QT_TRANSLATE_NOOP("BA3", "下载设置")};
const char *const AboutLines[] = {"Zorbidud",
                                  QT_TRANSLATE_NOOP("BA3", "Zorbidud是一款以快播QVOD为核心的"),
                                  QT_TRANSLATE_NOOP("BA3", "播放软件。"),
                                  QT_TRANSLATE_NOOP("BA3", "软件以搜索引擎的方式整合了互联网上的"),
                                  QT_TRANSLATE_NOOP("BA3", "QVOD媒体资源。为用户提供方便快捷的浏"),
                                  QT_TRANSLATE_NOOP("BA3", "览体验。"),
                                  QT_TRANSLATE_NOOP("BA3", "版本 3.0    发布日期 2010.5.1")};

// Colours set through the palette only paint a label's background once auto-fill is on, which the
// last step turns on.
void setColours(QWidget *widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// The dialog flag makes this a top-level window of its own, parented to the main window. It ends
// hidden, sized to its contents, with the about tab selected. d_z_Click must come after
// buildPages, because it uses the tabs, the header and the stack.
BA3::BA3(QWidget *mainWindow, const QString &settingsPath)
    : QWidget(mainWindow, Qt::Dialog), m_settingsPath(settingsPath), m_menus(new PopupMenus(this))
{
    setObjectName("BA3");
    setWindowTitle(tr("软件设置"));
    setWindowIcon(mainWindow->windowIcon());
    buildPages();
    d_z_Click(0);
    adjustSize();
    hide();
}

void BA3::buildPages()
{
    // Laid out by the text's own size, so that every box reads whole at any font and scale.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 8, 16, 12);
    root->setSpacing(8);

    auto *tabRow = new QHBoxLayout;
    tabRow->setSpacing(4);
    for (int tab = 0; tab < PageCount; ++tab) {
        // The caption carries a line break after the text; the label shows the text centred.
        const QString caption = tr(TabCaptions[tab]) + u'\n';
        m_tabs[tab] = new QLabel(caption.trimmed(), this);
        m_tabs[tab]->setObjectName(QStringLiteral("d_z_%1").arg(tab));
        m_tabs[tab]->setAlignment(Qt::AlignCenter);
        // The minimum adds 24 px across and 12 px down to the text's own hint, so each tab has
        // room around its caption.
        m_tabs[tab]->setMinimumSize(m_tabs[tab]->sizeHint() + QSize(24, 12));
        // Labels have no click signal, so eventFilter turns a mouse release on a tab into
        // d_z_Click.
        m_tabs[tab]->installEventFilter(this);
        tabRow->addWidget(m_tabs[tab]);
    }
    tabRow->addStretch();
    root->addLayout(tabRow);

    // The page's heading: the caption of the selected tab.
    m_header = new QLabel(this);
    m_header->setObjectName("bb");
    QFont heading = m_header->font();
    heading.setBold(true);
    m_header->setFont(heading);
    root->addWidget(m_header);

    // Page index equals tab index, so d_z_Click can pass the tab straight to setCurrentIndex.
    m_pageStack = new QStackedLayout;
    for (int page = 0; page < PageCount; ++page) {
        m_pages[page] = new QWidget(this);
        m_pages[page]->setObjectName(QStringLiteral("P1_%1").arg(page));
        m_pageStack->addWidget(m_pages[page]);
    }
    root->addLayout(m_pageStack);

    auto *about = new QVBoxLayout(m_pages[0]);
    about->setContentsMargins(0, 0, 0, 0);
    for (const char *line : AboutLines)
        about->addWidget(new QLabel(tr(line), m_pages[0]));
    about->addStretch();

    auto *settings = new QVBoxLayout(m_pages[1]);
    settings->setContentsMargins(0, 0, 0, 0);
    auto *playFrame = new QGroupBox(tr("播放设置"), m_pages[1]);
    auto *playBoxes = new QVBoxLayout(playFrame);
    for (int i = 0; i < 9; ++i) {
        // Created without a parent; adding each box to a layout below reparents it to the widget
        // that layout manages.
        m_boxes[i] = new QCheckBox(tr(Options[i].caption));
        m_boxes[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
    }
    // Boxes 1 to 4 go in the playback group and the other five go below it, so screen order
    // differs from index order.
    for (int i : {1, 2, 3, 4})
        playBoxes->addWidget(m_boxes[i]);
    settings->addWidget(playFrame);
    for (int i : {0, 5, 6, 7, 8})
        settings->addWidget(m_boxes[i]);
    settings->addStretch();

    // Each button is wired to a member function through a pointer to member, so one loop creates
    // and connects all three.
    const struct {
        const char *name, *caption;
        void (BA3::*action)();
    } buttons[] = {{"cmdOK", QT_TRANSLATE_NOOP("BA3", "确定"), &BA3::cmdOK_Click},
                   {"cmdCancel", QT_TRANSLATE_NOOP("BA3", "取消"), &BA3::cmdCancel_Click},
                   {"cmdApply", QT_TRANSLATE_NOOP("BA3", "应用(&A)"), &BA3::cmdApply_Click}};
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (const auto &b : buttons) {
        auto *button = new QPushButton(tr(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        connect(button, &QPushButton::clicked, this, b.action);
        buttonRow->addWidget(button);
    }
    root->addLayout(buttonRow);
    // A fixed size makes the window always take its layout's size hint, and the user cannot drag
    // it to another size.
    root->setSizeConstraint(QLayout::SetFixedSize);
}

void BA3::loadBoxes()
{
    // Apply writes 2 for checked and 1 for unchecked, so only a stored 1 clears a box; any other
    // number read, including one read from the default passed for a missing key, checks it.
    for (int i = 0; i < 9; ++i)
        m_boxes[i]->setChecked(SettingNumber(ReadSetting(m_settingsPath, "S_q", Options[i].key, "0")) != 1);
}

void BA3::showEvent(QShowEvent *event)
{
    // Reloading on every show discards edits that were left unapplied when the window was last
    // closed.
    loadBoxes();
    if (m_downloads)
        m_downloads->load();
    QWidget::showEvent(event);
}

void BA3::d_z_Click(int tab)
{
    // Every tab is reset first, so only the selected one keeps the highlight; tab must lie in
    // 0..PageCount-1, since it indexes m_tabs directly.
    for (QLabel *label : m_tabs)
        setColours(label, Qt::white, Qt::black);
    // The highlight of the desktop, deep enough for the white caption to read.
    setColours(m_tabs[tab], ReadableColour(palette().color(QPalette::Highlight), Qt::white), Qt::white);
    m_pageStack->setCurrentIndex(tab);  // hides the other page
    m_header->setText(tr(TabCaptions[tab]));
}

QString BA3::header() const
{
    return m_header->text();
}

void BA3::setDownloadsPage(DownloadsPage *page)
{
    m_downloads = page;
    // The layout goes on the third page, which buildPages left empty, so the downloads page fills
    // that page's place in the stack.
    auto *place = new QVBoxLayout(m_pages[DownloadsTab]);
    place->setContentsMargins(0, 0, 0, 0);
    place->addWidget(page);
    // The dialog takes its new fixed size now, not at its first showing: the main window
    // centres it by the size it has before.
    layout()->invalidate();
    layout()->activate();
    // If the window is already open, showEvent has run before the page existed, so the page is
    // loaded here instead.
    if (isVisible())
        page->load();
}

void BA3::cmdApply_Click()
{
    // Every box is written as 2 or 1 before the downloads page saves its own options.
    for (int i : SaveOrder)
        WriteSetting("S_q", Options[i].key, m_boxes[i]->isChecked() ? "2" : "1", m_settingsPath);
    if (m_downloads)
        m_downloads->apply();
}

void BA3::cmdOK_Click()
{
    cmdApply_Click();
    close();
}

void BA3::cmdCancel_Click()
{
    close();
}

bool BA3::eventFilter(QObject *watched, QEvent *event)
{
    // After switching, returning false still lets the label receive the release.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int tab = 0; tab < PageCount; ++tab) {
            if (watched == m_tabs[tab])
                d_z_Click(tab);
        }
    }
    return false;
}

void BA3::kaiqi_Click(MainWidgets &w, TransportBar &transport)
{
    setShutdownArmed(w, transport, true);
}

void BA3::quxiao_Click(MainWidgets &w, TransportBar &transport)
{
    setShutdownArmed(w, transport, false);
}

void BA3::setShutdownArmed(MainWidgets &w, TransportBar &transport, bool armed)
{
    // The two menu marks are always set opposite, so exactly one of them is checked.
    m_menus->kaiqi->setChecked(armed);
    m_menus->quxiao->setChecked(!armed);
    // The tooltip of button 6 in w's bo_but and picture 16 or 17 in slot 6 of transport follow the
    // same flag.
    w.bo_but[6]->setToolTip(armed ? WindowTexts::ShutdownArmed() : WindowTexts::ShutdownOff());
    transport.setPicture(6, armed ? 16 : 17);
}
