/*
 * Builds the help tips dialog. Six panels, one per page of translated tip lines, sit at the same
 * spot with only one shown at a time. A "第 n 条" counter sits above them, with buttons to step to
 * the next page or close. showPage keeps the visible panel, the counter field and the number label
 * in step, and next_Click wraps from the sixth page back to the first.
 */
#include "aux_windows/HelpTips.h"

#include "resources/skins/SkinArt.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Panel positions are written in twips and divided by this to get pixels: 120/15 is 8 and 720/15
// is 48.
constexpr int TwipsPerPixel = 15;
constexpr int OpenFileSlot = 0;  // the transport bar's open-file picture

// Each page's lines; " | " joins two labels that stand side by side on one line; "%1"
// stands for the download folder of this system.
const char *const Tips[6][4] = {
    {QT_TRANSLATE_NOOP("HelpTips", "Zorbidud可以播放本机影音文件了"),
     QT_TRANSLATE_NOOP("HelpTips", "点击播放器下方的 | 打开本地电脑上的文件就可以播放"),
     QT_TRANSLATE_NOOP("HelpTips", "播放过的文件保存在[本地列表]中，方便下次观看"),
     nullptr},
    {QT_TRANSLATE_NOOP("HelpTips", "影片播放时，可以用键盘方向键来调整影片进度和音量"),
     QT_TRANSLATE_NOOP("HelpTips", "方向键→ 影片快进 | 方向键← 影片快退"),
     QT_TRANSLATE_NOOP("HelpTips", "方向键↑增大音量 | 方向键↓减小音量"),
     QT_TRANSLATE_NOOP("HelpTips", "空格键暂停/播放")},
    {QT_TRANSLATE_NOOP("HelpTips", "鼠标放到软件边框上,按住鼠标左键,可以拉伸调整界面大小"),
     QT_TRANSLATE_NOOP("HelpTips", "你可以在软件设置中选择退出时是否保存软件界面大小"),
     QT_TRANSLATE_NOOP("HelpTips", "下次打开软件时，界面大小就是你保存的大小"),
     nullptr},
    {QT_TRANSLATE_NOOP("HelpTips", "右侧网络任务列表中是你观看过的网络影片列表"),
     QT_TRANSLATE_NOOP("HelpTips", "软件列表中的影片保存了你上次观看的集数和进度条"),
     QT_TRANSLATE_NOOP("HelpTips", "点击列表中的影片会直接从你上次退出时保存的进度播放"),
     nullptr},
    {QT_TRANSLATE_NOOP("HelpTips", "Zorbidud是以快播(Qvod)为核心的播放软件"),
     QT_TRANSLATE_NOOP("HelpTips", "快播是边看边下的方式，下载的影片文件一般保存在%1"),
     QT_TRANSLATE_NOOP("HelpTips", "记得定时删除你下载过的影片。以免硬盘不足，影响观看。"),
     nullptr},
    {QT_TRANSLATE_NOOP("HelpTips", "Zorbidud在退出的时候可以选择是否退出Qvod播放器"),
     QT_TRANSLATE_NOOP("HelpTips", "你可以在软件设置中自己设置。"),
     QT_TRANSLATE_NOOP("HelpTips", "观看网络影片时，切勿关闭Qvod软件，否则无法缓冲。"),
     nullptr},
};

QWidget *tipPage(int page, const QString &downloadFolder, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Pi_%1").arg(page));
    // With integer division the panel lands at (8, 48) and measures 337 by 73 pixels (5055/15,
    // 1095/15).
    panel->setGeometry(120 / TwipsPerPixel, 720 / TwipsPerPixel, 5055 / TwipsPerPixel, 1095 / TwipsPerPixel);
    auto *lines = new QVBoxLayout(panel);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    // A null entry ends a page early, so pages have three or four lines; only the second page uses
    // all four.
    for (int lineIndex = 0; lineIndex < 4 && Tips[page][lineIndex]; ++lineIndex) {
        auto *row = new QHBoxLayout;
        // Translation comes before the split, so a translated line must keep " | " where its
        // labels divide.
        const QStringList parts = HelpTips::tr(Tips[page][lineIndex]).split(QStringLiteral(" | "));
        for (const QString &part : parts) {
            const bool namesFolder = part.contains(QStringLiteral("%1"));
            // Only the part containing %1 goes through arg; every other part is shown as it
            // stands.
            auto *label = new QLabel(namesFolder ? part.arg(downloadFolder) : part, panel);
            // A long folder name goes on the next line rather than out of the window.
            label->setWordWrap(namesFolder);
            // The last line of the sixth page, the warning, is drawn in red.
            if (page == 5 && lineIndex == 2)
                label->setStyleSheet(QStringLiteral("color: #c0392b;"));
            row->addWidget(label);
            // The first tip shows the open-file button of the transport bar where it names it.
            if (page == 0 && part == parts.first() && parts.size() > 1) {
                // A plain label, not a button: it only shows the skin's open-file picture, after
                // the first part and before the rest.
                auto *button = new QLabel(panel);
                button->setObjectName(QStringLiteral("openFilePicture"));
                button->setPixmap(SkinArt::load(SkinArt::buttonPath(OpenFileSlot)));
                row->addWidget(button);
            }
        }
        // The stretch keeps each row's labels packed to the left.
        row->addStretch();
        lines->addLayout(row);
    }
    // This stretch keeps the lines at the top of the panel.
    lines->addStretch();
    return panel;
}

} // namespace

HelpTips::HelpTips(QWidget *mainWindow, const QString &downloadFolder) : QWidget(mainWindow, Qt::Dialog)
{
    setObjectName(QStringLiteral("HelpTips"));
    setWindowTitle(tr("帮助提示"));
    setWindowIcon(mainWindow->windowIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(360, 160);

    auto *heading = new QLabel(tr("你知道吗"), this);
    heading->setStyleSheet(QStringLiteral("font-family: Verdana; font-weight: bold;"));
    heading->move(8, 20);
    auto *before = new QLabel(tr("第"), this);
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("La_22"));
    auto *after = new QLabel(tr("条"), this);
    before->move(290, 20);
    // The number follows the word before it, at 306 or further when the word is longer.
    m_number->setGeometry(qMax(306, 292 + before->fontMetrics().horizontalAdvance(before->text())), 20, 20, 16);
    // The word after stays 20 pixels right of wherever the number starts.
    after->move(m_number->x() + 20, 20);

    // All six pages are built now as children of the dialog; showPage only switches which one is
    // visible.
    for (int page = 0; page < 6; ++page)
        m_pages[page] = tipPage(page, downloadFolder, this);

    auto *next = new QPushButton(tr("下一条(&N)"), this);
    next->setGeometry(180, 124, 80, 26);
    connect(next, &QPushButton::clicked, this, &HelpTips::next_Click);
    auto *closeButton = new QPushButton(tr("关闭(&C)"), this);
    closeButton->setGeometry(270, 124, 80, 26);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    showPage(0);
}

void HelpTips::showPage(int index)
{
    m_counter = index;
    for (QWidget *page : m_pages)
        page->hide();
    // index must be 0..5, since it indexes the six pages directly.
    m_pages[index]->show();
    // The label counts from one, so page 0 reads 1.
    m_number->setText(QString::number(index + 1));
}

void HelpTips::next_Click()
{
    // The counter runs 0..5 and wraps: 4 goes to 5, and 5 back to 0.
    showPage(m_counter > 4 ? 0 : m_counter + 1);
}

QString HelpTips::numberText() const
{
    // Read back from the label, so it follows the last showPage.
    return m_number->text();
}
