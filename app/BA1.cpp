#include "app/BA1.h"

#include "app/CommandHandoff.h"
#include "app/CommandLineText.h"
#include "core/addresses/ServiceAddresses.h"
#include "accounts/LoginWindow.h"
#include "aux_windows/HelpTips.h"
#include "aux_windows/MusicBox.h"
#include "core/settings/DownloadOptions.h"
#include "core/settings/Settings.h"
#include "history/DownloadFiles.h"
#include "history/HistoryCommands.h"
#include "update/UpdateCheck.h"
#include "history/HistoryStore.h"
#include "platform/Dialogs.h"
#include "platform/InstanceLink.h"
#include "platform/PlayerControl.h"
#include "platform/Tray.h"
#include "platform/UrlFetcher.h"
#include "platform/WebView.h"
#include "resources/skins/SkinArt.h"
#include "playback/Continuation.h"
#include "playback/MediaStart.h"
#include "playback/PlayerAreaLayout.h"
#include "playback/FileDrops.h"
#include "playback/FullScreenControls.h"
#include "playback/SeekVolumeKeys.h"
#include "playback/TrackMenu.h"
#include "shell/WindowMemory.h"
#include "playback/StatusMonitor.h"
#include "playback/TransportBar.h"
#include "settings_dialog/BA3.h"
#include "settings_dialog/DownloadsPage.h"
#include "shell/BorderlessFrame.h"
#include "shell/PictureButton.h"
#include "shell/PopupMenus.h"
#include "shell/ShellLayout.h"
#include "shell/Skins.h"
#include "shell/TitleBar.h"
#include "shell/WindowTexts.h"
#include "shell/TooltipPanel.h"
#include "shell/Twips.h"
#include "system/DesktopPlayback.h"
#include "system/QvodSupervision.h"
#include "web/LinkRouter.h"
#include "web/WebHousekeeping.h"

#include <QFrame>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QWindow>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QScreen>

namespace {

QWidget *container(const char *name, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAutoFillBackground(true);
    return widget;
}

// Gives a widget a plain background colour of its own.
void fillWith(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->adjustSize();
    return label;
}

// Sees the keys pressed in the main window, or in the video while it fills the screen,
// before their widgets do.
class KeyPreview : public QObject
{
public:
    KeyPreview(std::function<bool(int)> keyPressed, QWidget *window, QWidget *video)
        : m_keyPressed(std::move(keyPressed)), m_window(window), m_video(video) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWindowType())
            return false;
        if (watched != m_window->windowHandle() && !(m_video && watched == m_video->windowHandle()))
            return false;
        static const QHash<int, int> codes{
            {Qt::Key_Space, SeekVolumeKeys::SpaceKey}, {Qt::Key_Left, SeekVolumeKeys::LeftKey},
            {Qt::Key_Up, SeekVolumeKeys::UpKey}, {Qt::Key_Right, SeekVolumeKeys::RightKey},
            {Qt::Key_Down, SeekVolumeKeys::DownKey}, {Qt::Key_F, SeekVolumeKeys::FKey},
            {Qt::Key_M, SeekVolumeKeys::MKey}, {Qt::Key_S, SeekVolumeKeys::SKey},
            {Qt::Key_BracketLeft, SeekVolumeKeys::SlowerKey}, {Qt::Key_BracketRight, SeekVolumeKeys::FasterKey}};
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = codes.value(key->key(), 0);
        // A letter with Ctrl or Alt is another program's shortcut, not the player's key.
        if (code >= SeekVolumeKeys::FKey && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        return m_keyPressed(code);
    }

private:
    std::function<bool(int)> m_keyPressed;
    QWidget *m_window;
    QPointer<QWidget> m_video;
};

// How long the views shown at start wait for the portal's home page before they load theirs.
constexpr int PortalFirstTurnMs = 1000;


} // namespace

BA1::BA1(const Platform &platform, HistoryStore &history, const QString &settingsPath, const QString &commandLine,
         QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Window), m_platform(platform), m_history(history),
      m_settingsPath(settingsPath), m_commandLine(commandLine)
{
    setObjectName("BA1");
    setWindowTitle("Zorbidud");
    setWindowIcon(QIcon(SkinArt::picturePath(SkinArt::Picture::Icon256)));
    setMouseTracking(true);
    w.window = this;
    buildWidgets();
    m_frame = std::make_unique<BorderlessFrame>(this, [this] { m_layout->SaveSize(); });
    m_layout = std::make_unique<ShellLayout>(w, m_state, *m_frame, m_settingsPath);
    m_titleBar = std::make_unique<TitleBar>(w, m_state, *m_layout, *m_frame, *m_platform.dialogs, m_settingsPath);
    m_skins = std::make_unique<Skins>(w, *m_layout, *m_titleBar, m_settingsPath);
    m_skins->setRepaintOtherWindows([this] {
        if (m_users && m_users->isVisible())
            m_users->F2_Paint();
        if (m_musicBox && m_musicBox->isVisible())
            m_musicBox->repaintSkin();
    });
    connectWidgets();
    buildPlayback();
    buildRouting();
    connect(&m_history, &HistoryStore::pageBuilt, this, &BA1::showHistoryPage);
    connect(&m_history, &HistoryStore::notSaved, this, [this] {
        m_monitor->ShowTrayBalloon(tr("观看记录无法保存（磁盘空间不足？），原有记录未改动。"));
    });
    load();
}

BA1::~BA1()
{
    delete m_musicBox;   // it paints from this window's skin strips
}

void BA1::buildWidgets()
{
    for (int i : {0, 1, 2, 3, 4, 5, 8, 9})
        w.npc[i] = new PictureButton("npc", i, this);
    w.ni_name = label("ni_name", "Zorbidud", this);
    w.ni_bo1 = label("ni_bo1", QString(), this);
    w.ni_bo1->hide();
    w.jian = label("jian", tr("⊙精简模式"), this);
    w.jian->setToolTip(tr("独立窗口播放"));
    w.jian->hide();
    w.jbi = label("jbi", "x", this);
    w.jbi->setToolTip(tr("还原"));
    w.jbi->hide();
    for (int i = 0; i < 2; ++i) {
        const auto picture = i == 0 ? SkinArt::Picture::MusicBox : SkinArt::Picture::Games;
        w.i_pp[i] = new PictureButton("i_pp", i, this);
        w.i_pp[i]->setImage(SkinArt::load(SkinArt::picturePath(picture)));
        w.i_pp[i]->resize(SkinArt::pictureSize(picture));
    }

    w.zz = container("zz", this);
    // Only the bare frame drags the window: presses in the content area stop there.
    w.zz->setAttribute(Qt::WA_NoMousePropagation);
    w.npc[6] = new PictureButton("npc", 6, w.zz);
    w.L1 = container("L1", w.zz);
    w.l2 = container("l2", w.zz);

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
    w.web.setFactory(m_platform.webViews);
    w.web.setHolder(1, w.Pic1);
    w.web.open(1, ServiceBaseUrl() + "?31");
    w.web.giveFirstTurnTo(1, PortalFirstTurnMs);
    w.web.makeNow(1);
    w.wait->raise();

    w.l3 = container("l3", w.l2);
    w.u_k = container("u_k", w.l3);
    const QString userButtons[3] = {tr("首页"), tr("我的"), tr("发布")};
    for (int i = 0; i < 3; ++i) {
        w.zhu[i] = new PictureButton("zhu", i, w.u_k);
        w.zhu[i]->setCaption(userButtons[i]);
        w.zhu[i]->setAutoFillBackground(true);
        w.zhu[i]->setGeometry(8 + i * 51, 24, 45, 18);
    }
    w.denglu[0] = label("denglu_0", WindowTexts::Login(), w.u_k);
    w.denglu[0]->move(44, 6);
    w.denglu[1] = label("denglu_1", tr("注册"), w.u_k);
    w.denglu[1]->move(92, 6);
    w.Image1 = label("Image1", QString(), w.u_k);
    w.Image1->setGeometry(8, 4, 30, 16);
    w.shan = container("shan", w.l3);
    w.shan->resize(160, 20);
    w.qk = label("qk", WindowTexts::ClearTasks(), w.shan);
    w.Line1 = new QFrame(w.shan);
    w.Line1->setObjectName("Line1");
    w.Line1->setFrameShape(QFrame::HLine);
    w.Pic4 = container("Pic4", w.l3);
    w.Pic4->hide();
    w.Pic3 = container("Pic3", w.l3);
    w.Pic5 = container("Pic5", w.l3);
    w.Pic5->hide();
    w.npc[10] = new PictureButton("npc", 10, w.l3);
    w.npc[7] = new PictureButton("npc", 7, w.npc[10]);
    w.npc[11] = new PictureButton("npc", 11, w.npc[10]);
    w.npc[12] = new PictureButton("npc", 12, w.npc[10]);
    const QString buttonTips[8] = {tr("最小化"), tr("最大化"), WindowTexts::Close(), tr("换肤"),
                                   WindowTexts::Pin(), tr("菜单"), WindowTexts::HidePanel(), WindowTexts::Close()};
    for (int i = 0; i < 8; ++i)
        w.npc[i]->setToolTip(buttonTips[i]);
    w.npc[8]->setEnabled(false);

    w.P1 = TooltipPanel::Make(this, &w.bo_tip);

    const std::array<QWidget *, 6> holders{nullptr, nullptr, w.Pic2, w.Pic3, w.Pic4, w.Pic5};
    for (int number = 2; number <= LazyWebViews::Count; ++number)
        w.web.setHolder(number, holders[number]);

    buildPlayerArea();

    for (QWidget *watched : std::initializer_list<QWidget *>{w.jbi, w.qk, w.shan, w.bo_foot, w.zz, w.u_k, w.jian,
                                                             w.denglu[0], w.denglu[1], w.bo_ad}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
    // The labels that light up keep their moves: the surface under them would turn them back.
    for (QWidget *lit : {static_cast<QWidget *>(w.jbi), static_cast<QWidget *>(w.qk)})
        lit->setAttribute(Qt::WA_NoMousePropagation);
}

void BA1::buildPlayerArea()
{
    // The player starts with the download folder and decoding the downloads page set.
    const DownloadOptions downloads = DownloadOptions::read(m_settingsPath);
    if (!downloads.downloadFolder.isEmpty())
        m_platform.player->setDownloadFolder(downloads.downloadFolder);
    m_platform.player->setHardwareDecoding(downloads.hardwareDecoding);
    w.player = m_platform.player->createPlayer(w.qvod);
    // The player makes ready for the first media once the portal's home page is in, not before.
    connect(w.web[1], &WebView::downloadComplete, w.player, &PlayerControl::prepare, Qt::SingleShotConnection);
    w.bo_ad = container("bo_ad", w.qvod);
    w.adp = new PictureButton("adp", -1, w.bo_ad);
    w.adp->setImage(SkinArt::load(SkinArt::picturePath(SkinArt::Picture::Placeholder)));
    w.adp->resize(130, 67);
    w.next_s = label("next_s", tr("正准备播放下一集，请稍后..."), w.bo_ad);
    w.next_s->hide();
    w.bo_zt = container("bo_zt", w.qvod);
    w.bo_zt->resize(100, 17);
    w.zhun = label("zhun", tr("准备就绪"), w.bo_zt);
    w.times = label("times", "00:00 /00:00", w.bo_zt);
    w.times->adjustSize();
    // The seek track: a dark groove, the downloaded part in grey over it, the played part
    // in white up to the thumb.
    w.gunt = container("gunt", w.qvod);
    w.gunt->resize(100, 7);
    fillWith(w.gunt, QColor(72, 72, 72));
    w.huan = label("huan", QString(), w.gunt);
    w.huan->setGeometry(-30, 0, 0, 9);
    fillWith(w.huan, QColor(150, 150, 150));
    m_played = container("gunt_played", w.gunt);
    fillWith(m_played, QColor(240, 240, 240));
    w.gunt1 = new PictureButton("gunt1", -1, w.gunt);
    static_cast<PictureButton *>(w.gunt1)->setImage(SkinArt::load(SkinArt::picturePath(SkinArt::Picture::SeekThumb)));
    w.gunt1->resize(13, 7);
    w.gunt->installEventFilter(this);
    w.gunt1->installEventFilter(this);
    w.bo_foot = container("bo_foot", w.qvod);
    w.bo_foot->resize(100, 27);
    const QString transportTips[7] = {WindowTexts::Play(), tr("停止"), WindowTexts::Mute(), tr("全屏"),
                                      tr("打开文件"), tr("视频调节"), WindowTexts::ShutdownOff()};
    for (int i = 0; i < 7; ++i) {
        w.bo_but[i] = new PictureButton("bo_but", i, w.bo_foot);
        w.bo_but[i]->setToolTip(transportTips[i]);
        w.bo_but[i]->setAutoFillBackground(true);
        w.bo_but[i]->resize(i == 2 ? QSize(18, 15) : QSize(26, 23));
    }
    w.yin = new PictureButton("yin", -1, w.bo_foot);
    static_cast<PictureButton *>(w.yin)->setImage(SkinArt::load(SkinArt::picturePath(SkinArt::Picture::VolumeTrack)));
    w.yin->resize(70, 13);
    w.bo_y = label("bo_y", QString(), w.yin);
    w.bo_y->setGeometry(4, 5, 0, 5);
    w.bo_y->setAutoFillBackground(true);
    w.bo_v = new PictureButton("bo_v", -1, w.yin);
    static_cast<PictureButton *>(w.bo_v)->setImage(SkinArt::load(SkinArt::picturePath(SkinArt::Picture::VolumeThumb)));
    w.bo_v->resize(13, 13);
    w.bo_name = label("bo_name", QString(), w.bo_foot);
    w.bo_name->setAlignment(Qt::AlignCenter);
    w.Timer1 = &m_timer1;
    w.Timer2 = &m_timer2;
    w.Timer4 = &m_timer4;
}

void BA1::buildPlayback()
{
    m_timer1.setInterval(1000);
    m_timer2.setInterval(2000);
    m_timer4.setInterval(60000);
    m_transport = std::make_unique<TransportBar>(w, m_state, m_history, *m_platform.dialogs, m_menus->guan);
    m_continuation = std::make_unique<Continuation>(w, m_state, *m_platform.fetcher, *m_platform.power, m_settingsPath);
    m_monitor = std::make_unique<StatusMonitor>(w, m_state, *m_transport, *m_continuation, *m_platform.tray, m_settingsPath);
    m_continuation->setBalloon([this](const QString &text) { m_monitor->ShowTrayBalloon(text); });
    m_seekKeys = std::make_unique<SeekVolumeKeys>(w, m_state, *m_transport, *m_monitor);
    m_windowMemory = std::make_unique<WindowMemory>(*this, *w.player, m_settingsPath, [this] {
        return m_state.CompactMode != 1 && !m_frame->isMaximized();
    });
    m_playerLayout = std::make_unique<PlayerAreaLayout>(w, m_state, *m_seekKeys, m_settingsPath);
    m_layout->setPlayerAreaLayout([this] { m_playerLayout->layout(); });
    m_mediaStart = std::make_unique<MediaStart>(w, m_state, m_history, *m_layout, *m_titleBar, *m_transport);
    m_transport->setMediaStart(m_mediaStart.get());
    m_fileDrops = std::make_unique<FileDrops>(
        *this, [this](const QString &path) { m_mediaStart->playLocalFile(path, m_history.LocalPosition(path), true); },
        [this](const QString &notice) { m_monitor->ShowTrayBalloon(notice); });
    m_trackMenu = std::make_unique<TrackMenu>(*w.player, *m_platform.dialogs);
    m_fullScreenControls = std::make_unique<FullScreenControls>(
        *w.player, [this] { m_transport->bo_but_Click(0); }, [this] { m_transport->bo_but_Click(3); },
        [this] { m_seekKeys->showVolume(); });

    for (PictureButton *button : w.bo_but) {
        connect(button, &PictureButton::clicked, m_transport.get(), &TransportBar::bo_but_Click);
        connect(button, &PictureButton::hovered, m_transport.get(),
                [this](int i, bool inside) { m_transport->bo_but_Hover(i, inside); });
    }
    connect(w.adp, &PictureButton::clicked, m_transport.get(), [this] { m_transport->bo_but_Click(0); });
    connect(&m_timer1, &QTimer::timeout, m_monitor.get(), &StatusMonitor::Timer1_Timer);
    // Out of the engine's own event handling: the end may start the next media.
    connect(w.player, &PlayerControl::mediaEnded, m_monitor.get(), &StatusMonitor::MediaEnded, Qt::QueuedConnection);
    connect(&m_timer2, &QTimer::timeout, m_continuation.get(), &Continuation::Timer2_Timer);
    connect(&m_timer4, &QTimer::timeout, m_continuation.get(), &Continuation::Timer4_Timer);
    connect(m_transport.get(), &TransportBar::stopping, m_continuation.get(), &Continuation::ForgetPendingWork);
    m_desktopPlayback = std::make_unique<DesktopPlayback>(w, m_state, *m_transport, *m_seekKeys, *m_platform.mediaControls,
                                                          *m_platform.idle, [this] { ttt_v(); });
    m_keyPreview.reset(new KeyPreview([this](int key) { return m_seekKeys->keyPressed(key); }, this,
                                      w.player ? w.player->widget() : nullptr));
    m_seekKeys->setNotice([this](const QString &notice) { m_monitor->ShowTrayBalloon(notice); });
    qApp->installEventFilter(m_keyPreview.get());
}

void BA1::buildRouting()
{
    m_supervision = std::make_unique<QvodSupervision>(m_state, *m_platform.terminal, *m_platform.processes, m_settingsPath);
    m_router = std::make_unique<LinkRouter>(w, m_state, m_history, *m_titleBar, *m_transport, *m_mediaStart,
                                            *m_platform.dialogs, m_settingsPath);
    m_router->setTerminalStart([this](bool readFolder) { m_supervision->StartTerminalIfNotRunning(readFolder); });
    m_router->install();
    if (w.player)
        connect(w.player, &PlayerControl::terminalNeeded, m_supervision.get(), &QvodSupervision::TerminalLost);
    connect(m_supervision.get(), &QvodSupervision::notice, this, [this](const QString &text) { m_monitor->ShowNotice(text); });
    m_housekeeping = std::make_unique<WebHousekeeping>(w, m_state, m_menus->myMenu, m_menus->webc,
                                                       [this](const QString &link) { m_state.MenuLink = link; });
    m_housekeeping->install();
    m_handoff = std::make_unique<CommandHandoff>(w, m_state, m_history, *m_layout, *m_titleBar, *m_transport,
                                                 *m_mediaStart, m_timer3,
                                                 [this](const QString &text) { m_monitor->ShowNotice(text); });
    m_historyCommands = std::make_unique<HistoryCommands>(
        w, m_state, m_history, *m_titleBar, *m_platform.dialogs, *m_platform.desktop, *m_platform.terminal,
        [this](const QString &text) { m_monitor->ShowTrayBalloon(text); }, m_menus->c_fie);
    connect(m_menus->renwub, &QAction::triggered, m_historyCommands.get(), &HistoryCommands::qk_xl);
    connect(m_menus->wenjianb, &QAction::triggered, m_historyCommands.get(), &HistoryCommands::qk_xw);
    connect(m_menus->c_f, &QAction::triggered, m_historyCommands.get(), &HistoryCommands::CCC_Click);
    connect(m_menus->c_shan, &QAction::triggered, m_historyCommands.get(), &HistoryCommands::ddd_Click);
    connect(m_menus->c_shan2, &QAction::triggered, m_historyCommands.get(), &HistoryCommands::eee_Click);
    if (m_platform.instance)
        connect(m_platform.instance, &InstanceLink::executeRequested, m_handoff.get(), &CommandHandoff::LinkExecute);
}

void BA1::connectWidgets()
{
    for (PictureButton *button : w.npc) {
        connect(button, &PictureButton::clicked, m_titleBar.get(), &TitleBar::npc_Click);
        connect(button, &PictureButton::hovered, m_titleBar.get(), &TitleBar::npc_Hover);
    }
    for (PictureButton *button : w.zhu)
        connect(button, &PictureButton::hovered, this, [this](int i, bool inside) { m_titleBar->zhu_Hover(i, inside); });
    for (PictureButton *button : w.i_pp)
        connect(button, &PictureButton::clicked, this, &BA1::i_pp_Click);
    for (PictureButton *button : w.zhu)
        connect(button, &PictureButton::clicked, this, &BA1::zhu_Click);

    m_settingsWindow = new BA3(this, m_settingsPath);
    m_settingsWindow->setDownloadsPage(
        new DownloadsPage(m_settingsPath, *m_platform.terminal, *m_platform.player, *m_platform.dialogs));
    m_menus = &m_settingsWindow->menus();
    connect(m_menus->about, &QAction::triggered, this, [this] { OpenSettingsWindow(0); });
    connect(m_menus->shezhi, &QAction::triggered, this, [this] { OpenSettingsWindow(1); });
    connect(m_menus->help, &QAction::triggered, this, &BA1::OpenHelpTips);
    m_titleBar->setMenus(m_menus->pifu, m_menus->r_m);
    m_titleBar->setQuit([this] { ttt_v(); });
    connect(m_menus->qsoft, &QAction::triggered, this, &BA1::ttt_v);
    const std::array<QAction *, 4> skinItems{m_menus->green, m_menus->blue, m_menus->red, m_menus->hui};
    for (int skin = 0; skin < 4; ++skin)
        connect(skinItems[skin], &QAction::triggered, this, [this, skin] { m_skins->p_p(skin); });
    WebView *portal = w.web[1];
    connect(m_menus->ht, &QAction::triggered, portal, &WebView::goBack);
    connect(m_menus->qj, &QAction::triggered, portal, &WebView::goForward);
    connect(m_menus->sx, &QAction::triggered, portal, &WebView::refresh);
    connect(m_menus->fz, &QAction::triggered, portal, &WebView::copy);
    connect(m_menus->zt, &QAction::triggered, portal, &WebView::paste);
    connect(m_menus->zy, &QAction::triggered, portal, [portal] { portal->navigate(ServiceBaseUrl()); });
    connect(m_menus->kaiqi, &QAction::triggered, this, [this] { m_settingsWindow->kaiqi_Click(w, *m_transport); });
    connect(m_menus->quxiao, &QAction::triggered, this, [this] { m_settingsWindow->quxiao_Click(w, *m_transport); });

    m_timer3.setInterval(10);
    m_timer3.setSingleShot(false);
    connect(&m_timer3, &QTimer::timeout, this, &BA1::Timer3_Timer);
}

void BA1::load()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize workArea = screen ? screen->availableGeometry().size() : QSize();
    m_frame->LimitWindowSize(0, 0, workArea.width(), workArea.height());
    m_layout->setFloor(ShellLayout::MinWidthTwips, ShellLayout::MinHeightTwips);

    const int skin = SettingNumber(ReadSetting(m_settingsPath, "Skin", "Num", "0"));
    const QString installationId = ReadSetting(m_settingsPath, "User", "Name", "0");
    m_lastUserName = ReadSetting(m_settingsPath, "User", "u_name", "0");
    const QString installedVersion = ReadSetting(m_settingsPath, "Ver", "Name", "0");
    const int savedWidth = SettingNumber(ReadSetting(m_settingsPath, "S_q", "h_w", "0"));
    const int savedHeight = SettingNumber(ReadSetting(m_settingsPath, "S_q", "h_h", "0"));
    const bool restoreSize = SettingNumber(ReadSetting(m_settingsPath, "S_q", "s_size", "0")) == 2;

    m_layout->resizeWithin(QSize(TwipsToPixels(13560), TwipsToPixels(8475)));
    if (restoreSize)
        m_layout->resizeWithin(QSize(TwipsToPixels(savedWidth), TwipsToPixels(savedHeight)));
    m_skins->p_p(skin > 3 || skin < 0 ? 0 : skin);
    m_windowMemory->restorePosition();
    m_windowMemory->restoreVolume();
    m_seekKeys->showVolume();

    const QString base = ServiceBaseUrl();
    // Web1 opened the portal's home page (base + "?31") when it was made, first of all.
    w.web.open(2, "about:blank");
    w.web.open(3, m_history.folder() + "/c.htm");
    w.web.open(4, m_history.folder() + "/f.htm");
    w.web.open(5, m_history.folder() + "/c.htm");
    m_platform.fetcher->send(base + "tj/tj.asp?id=" + installationId + "&u_name=" + m_lastUserName);

    m_platform.tray->addTrayIcon(m_menus->r_m, QStringLiteral("Zorbidud"));
    connect(m_platform.tray, &Tray::clicked, this, &BA1::TrayIconClicked);
    m_state = MainState();
    m_state.InstallationId = installationId;
    w.player->setAdPageUrl(base + "ad/p.htm");
    m_updateCheck = std::make_unique<UpdateCheck>(m_timer5, *m_platform.fetcher, *m_platform.dialogs, *m_platform.desktop,
                                                  *m_platform.processes, m_history.folder(), installedVersion,
                                                  [this] { ttt_v(); });
    connect(&m_timer5, &QTimer::timeout, m_updateCheck.get(), &UpdateCheck::Timer5_Timer);
    connect(m_menus->shengji, &QAction::triggered, m_updateCheck.get(), &UpdateCheck::shengji);
    m_timer5.setInterval(6000);
    m_timer1.start();
    m_timer3.start();
    m_timer5.start();
    if (!m_commandLine.isEmpty())
        m_handoff->l_com(m_commandLine, WorkingFolder());
}

void BA1::Timer3_Timer()
{
    m_timer3.stop();
    m_supervision->QvodStartupRule();
    if (m_lastUserName == "0" || m_lastUserName.isEmpty())
        return;
    LoginWindow::ShowUserName(w, m_lastUserName);
}

void BA1::showOwnedWindow(QWidget *window)
{
    const bool wasOnTop = w.npc[4]->toolTip() == WindowTexts::Unpin();
    if (wasOnTop)
        zhi_d(0);
    if (isHidden())
        show();
    if (isMinimized())
        showNormal();
    // The inside of the window is centred (move() would place the desktop's frame instead).
    if (!window->isVisible())
        window->setGeometry(QRect(geometry().center() - window->rect().center(), window->size()));
    window->show();
    if (wasOnTop)
        zhi_d(1);
}

void BA1::OpenSettingsWindow(int page)
{
    showOwnedWindow(m_settingsWindow);
    m_settingsWindow->d_z_Click(page);
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
}

void BA1::OpenHelpTips()
{
    if (!m_helpTips)
        m_helpTips = new HelpTips(this, DownloadPlaces::standard().downloadFolder());
    showOwnedWindow(m_helpTips);
    m_helpTips->raise();
    m_helpTips->activateWindow();
}

void BA1::TrayIconClicked()
{
    if (isMinimized())
        showNormal();
    else
        setVisible(!isVisible());
}

void BA1::ttt_v()
{
    m_platform.tray->removeTrayIcon();
    m_windowMemory->save();
    const bool endTerminal = m_supervision->terminalEndsAtQuit();
    m_transport->bo_but_Click(1);
    if (endTerminal)
        m_supervision->EndTerminal();
    if (m_helpTips)
        m_helpTips->close();
    if (m_users)
        m_users->close();
    if (m_musicBox)
        m_musicBox->close();
    m_settingsWindow->close();
    hide();
    QCoreApplication::quit();
}

void BA1::closeEvent(QCloseEvent *event)
{
    // The desktop's close request does what the close button does.
    event->ignore();
    m_titleBar->npc_Click(2);
}

void BA1::zhi_d(int mode)
{
    m_layout->zhi_d(mode);
}

void BA1::denglu_Click(int index)
{
    if (index == 0 && w.denglu[0]->text() != WindowTexts::Login())
        return;
    if (!m_users)
        m_users = new LoginWindow(w, *m_platform.fetcher, *m_platform.dialogs, m_settingsPath, this);
    showOwnedWindow(m_users);
    m_users->SwitchPanel(index == 0 ? LoginWindow::Login : LoginWindow::Registration);
}

LoginWindow *BA1::loginWindow() const
{
    return m_users;
}

void BA1::zhu_Click(int index)
{
    const QString base = ServiceBaseUrl();
    QString page = base + "?31";
    if (index > 0) {
        page = base + (index == 1 ? "book/index.asp?user=" : "book/fabu.asp?user=") + m_state.InstallationId;
        if (w.denglu[0]->text() != WindowTexts::Login())
            page += "&u_name=" + w.denglu[0]->text();
    }
    w.web[1]->navigate(page);
    m_titleBar->npc_Click(8);
}

void BA1::i_pp_Click(int index)
{
    if (index == 1) {
        m_platform.dialogs->tell("Zorbidud", tr("游戏功能暂未推出。"));
        return;
    }
    if (!m_musicBox)
        m_musicBox = new MusicBox(*m_platform.webViews, w.ppt, this, windowIcon());
    m_musicBox->showNormal();
    m_musicBox->raise();
    m_musicBox->activateWindow();
    hide();
}

MusicBox *BA1::musicBox() const
{
    return m_musicBox;
}

void BA1::showHistoryPage(const QString &fileName, const QString &pagePath)
{
    w.web.open(fileName == HistoryStore::LocalFile ? 4 : 3, pagePath);
}

void BA1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_layout->paintFrame(painter);
}

void BA1::resizeEvent(QResizeEvent *)
{
    m_frame->windowResized();
    m_layout->LayoutAll();
}

void BA1::hideEvent(QHideEvent *)
{
    // Shown again (after the music box, the tray, a hand-off), the window is to come back
    // where it was. Until the window itself asks for a place, Qt leaves placing it to the
    // window manager at every showing, which may choose another (openbox: 0,0). Asking for
    // the place it has is ignored as no change, hence the step aside and back.
    QWindow *handle = windowHandle();
    if (!handle || isMinimized())
        return;
    const QPoint place = handle->position();
    handle->setPosition(place + QPoint(1, 0));
    handle->setPosition(place);
}

void BA1::mousePressEvent(QMouseEvent *event)
{
    m_frame->surfacePressed(event->position().toPoint(), event->buttons());
}

void BA1::mouseMoveEvent(QMouseEvent *event)
{
    m_titleBar->surfaceHovered(this);
    m_frame->surfaceMoved(event->position().toPoint(), event->buttons());
}

void BA1::mouseReleaseEvent(QMouseEvent *event)
{
    m_frame->surfaceReleased(event->position().toPoint());
}

bool BA1::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if ((watched == w.gunt1 && event->type() == QEvent::Move) || (watched == w.gunt && event->type() == QEvent::Resize)) {
        m_played->setGeometry(0, 0, w.gunt1->x() + w.gunt1->width() / 2, w.gunt->height());
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        m_titleBar->surfaceHovered(widget);
    } else if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (widget == w.jian)
            m_layout->jian_Click();
        else if (widget == w.jbi)
            m_layout->jbi_Click();
        else if (widget == w.qk)
            m_historyCommands->qk_Click();
        else if (widget == w.denglu[0] || widget == w.denglu[1])
            denglu_Click(widget == w.denglu[0] ? 0 : 1);
    }
    return QWidget::eventFilter(watched, event);
}

HelpTips *BA1::helpTips() const
{
    return m_helpTips;
}
