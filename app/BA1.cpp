/*
 * The main player window builds and links every part of the shell: the widget set `w` and the
 * shared MainState are passed to each helper, and signals wire menus, buttons, timers and the
 * player to them. The constructor's order matters: frame, layout, title bar and skins first, then
 * connectWidgets (which creates the settings window that owns the menus), then playback and
 * routing, which use those menus, and finally load, which restores settings, opens the web views
 * and starts the timers. ttt_v is the one quit path; the window's own close request is sent
 * through the title bar instead.
 */
#include "app/BA1.h"

#include "accounts/LoginWindow.h"
#include "app/CommandHandoff.h"
#include "app/CommandLineText.h"
#include "aux_windows/HelpTips.h"
#include "aux_windows/MusicBox.h"
#include "core/addresses/ServiceAddresses.h"
#include "core/settings/Settings.h"
#include "history/HistoryCommands.h"
#include "history/HistoryStore.h"
#include "platform/Dialogs.h"
#include "platform/InstanceLink.h"
#include "platform/PlayerControl.h"
#include "platform/Tray.h"
#include "platform/UrlFetcher.h"
#include "platform/WebView.h"
#include "playback/Continuation.h"
#include "playback/FileDrops.h"
#include "playback/FullScreenControls.h"
#include "playback/KeyPreview.h"
#include "playback/MediaStart.h"
#include "playback/PlayerAreaLayout.h"
#include "playback/PlayerAreaWidgets.h"
#include "playback/SeekVolumeKeys.h"
#include "playback/StatusMonitor.h"
#include "playback/TrackMenu.h"
#include "playback/TransportBar.h"
#include "resources/skins/SkinArt.h"
#include "settings_dialog/BA3.h"
#include "settings_dialog/DownloadsPage.h"
#include "shell/BorderlessFrame.h"
#include "shell/MainWindowWidgets.h"
#include "shell/PictureButton.h"
#include "shell/PopupMenus.h"
#include "shell/ShellLayout.h"
#include "shell/Skins.h"
#include "shell/TitleBar.h"
#include "shell/Twips.h"
#include "shell/WindowMemory.h"
#include "shell/WindowTexts.h"
#include "system/DesktopPlayback.h"
#include "system/QvodSupervision.h"
#include "update/UpdateCheck.h"
#include "web/LinkRouter.h"
#include "web/WebHousekeeping.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

BA1::BA1(const Platform &platform, HistoryStore &history, const QString &settingsPath, const QString &commandLine,
         QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Window), m_platform(platform), m_history(history),
      m_settingsPath(settingsPath), m_commandLine(commandLine)
{
    setObjectName("BA1");
    setWindowTitle("Zorbidud");
    setWindowIcon(QIcon(SkinArt::picturePath(SkinArt::Picture::Icon256)));
    setMouseTracking(true);
    // Set before the widget set is built, so the builders can reach the window.
    w.window = this;
    buildWidgets();
    // The frame's resize callback uses m_layout, created on the next line; it runs only after
    // construction.
    m_frame = std::make_unique<BorderlessFrame>(this, [this] { m_layout->SaveSize(); });
    m_layout = std::make_unique<ShellLayout>(w, m_state, *m_frame, m_settingsPath);
    m_titleBar = std::make_unique<TitleBar>(w, m_state, *m_layout, *m_frame, *m_platform.dialogs, m_settingsPath);
    m_skins = std::make_unique<Skins>(w, *m_layout, *m_titleBar, m_settingsPath);
    // Other windows are repainted on a skin change only while they are shown.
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
        // The message says the history could not be saved (perhaps for lack of disk space) and
        // that the old history is unchanged.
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
    BuildMainWindowWidgets(w, m_platform.webViews);
    BuildPlayerAreaWidgets(w, *m_platform.player, m_settingsPath);
    // The helpers reach the timers through the widget set, while this window owns them.
    w.Timer1 = &m_timer1;
    w.Timer2 = &m_timer2;
    w.Timer4 = &m_timer4;

    // These widgets report moves and clicks to eventFilter, which drives the title bar hover and
    // their click actions.
    for (QWidget *watched : std::initializer_list<QWidget *>{w.jbi, w.qk, w.shan, w.bo_foot, w.zz, w.u_k, w.jian,
                                                             w.denglu[0], w.denglu[1], w.bo_ad}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
    // The labels that light up keep their moves: the surface under them would turn them back.
    for (QWidget *lit : {static_cast<QWidget *>(w.jbi), static_cast<QWidget *>(w.qk)})
        lit->setAttribute(Qt::WA_NoMousePropagation);
}

void BA1::buildPlayback()
{
    // Timer1 ticks every second for the status monitor, Timer2 every 2 seconds and Timer4 every
    // minute for the continuation.
    m_timer1.setInterval(1000);
    m_timer2.setInterval(2000);
    m_timer4.setInterval(60000);
    // Uses m_menus, which exists only because connectWidgets ran before this.
    m_transport = std::make_unique<TransportBar>(w, m_state, m_history, *m_platform.dialogs, m_menus->guan);
    m_continuation = std::make_unique<Continuation>(w, m_state, *m_platform.fetcher, *m_platform.power, m_settingsPath);
    m_monitor = std::make_unique<StatusMonitor>(w, m_state, *m_transport, *m_continuation, *m_platform.tray, m_settingsPath);
    m_continuation->setBalloon([this](const QString &text) { m_monitor->ShowTrayBalloon(text); });
    m_seekKeys = std::make_unique<SeekVolumeKeys>(w, m_state, *m_transport, *m_monitor);
    // Window place and size are remembered only outside CompactMode 1 and when not maximized.
    m_windowMemory = std::make_unique<WindowMemory>(*this, *w.player, m_settingsPath, [this] {
        return m_state.CompactMode != 1 && !m_frame->isMaximized();
    });
    m_playerLayout = std::make_unique<PlayerAreaLayout>(w, m_state, *m_seekKeys, m_settingsPath);
    m_layout->setPlayerAreaLayout([this] { m_playerLayout->layout(); });
    m_mediaStart = std::make_unique<MediaStart>(w, m_state, m_history, *m_layout, *m_titleBar, *m_transport);
    connect(m_transport.get(), &TransportBar::fileChosen, this,
            [this](const QString &path) { m_mediaStart->openLocalFile(path); });
    m_fileDrops = std::make_unique<FileDrops>(
        *this, [this](const QString &path) { m_mediaStart->openLocalFile(path); },
        [this](const QString &notice) { m_monitor->ShowTrayBalloon(notice); });
    m_trackMenu = std::make_unique<TrackMenu>(*w.player, *m_platform.dialogs);
    // The full-screen controls do what transport buttons 0 and 3 do, and show the volume.
    m_fullScreenControls = std::make_unique<FullScreenControls>(
        *w.player, [this] { m_transport->bo_but_Click(0); }, [this] { m_transport->bo_but_Click(3); },
        [this] { m_seekKeys->showVolume(); });

    for (PictureButton *button : w.bo_but) {
        connect(button, &PictureButton::clicked, m_transport.get(), &TransportBar::bo_but_Click);
        connect(button, &PictureButton::hovered, m_transport.get(),
                [this](int i, bool inside) { m_transport->bo_but_Hover(i, inside); });
    }
    // The adp button acts as transport button 0.
    connect(w.adp, &PictureButton::clicked, m_transport.get(), [this] { m_transport->bo_but_Click(0); });
    connect(&m_timer1, &QTimer::timeout, m_monitor.get(), &StatusMonitor::Timer1_Timer);
    // Out of the engine's own event handling: the end may start the next media.
    connect(w.player, &PlayerControl::mediaEnded, m_monitor.get(), &StatusMonitor::MediaEnded, Qt::QueuedConnection);
    connect(&m_timer2, &QTimer::timeout, m_continuation.get(), &Continuation::Timer2_Timer);
    connect(&m_timer4, &QTimer::timeout, m_continuation.get(), &Continuation::Timer4_Timer);
    // Stopping playback drops whatever the continuation still had pending.
    connect(m_transport.get(), &TransportBar::stopping, m_continuation.get(), &Continuation::ForgetPendingWork);
    m_desktopPlayback = std::make_unique<DesktopPlayback>(w, m_state, *m_transport, *m_seekKeys, *m_platform.mediaControls,
                                                          *m_platform.idle, [this] { ttt_v(); });
    // Installed on the whole application, so keys reach seekKeys whichever widget has focus.
    m_keyPreview.reset(new KeyPreview([this](int key) { return m_seekKeys->keyPressed(key); }, this,
                                      w.player ? w.player->widget() : nullptr));
    m_seekKeys->setNotice([this](const QString &notice) { m_monitor->ShowTrayBalloon(notice); });
    qApp->installEventFilter(m_keyPreview.get());
}

void BA1::buildRouting()
{
    // The supervision starts or ends the terminal on request and reports through notice().
    m_supervision = std::make_unique<QvodSupervision>(m_state, *m_platform.terminal, *m_platform.processes, m_settingsPath);
    m_router = std::make_unique<LinkRouter>(w, m_state, m_history, *m_titleBar, *m_transport, *m_mediaStart,
                                            *m_platform.dialogs, m_settingsPath);
    // The router can ask for the terminal to be started; the flag is passed through to the
    // supervision.
    m_router->setTerminalStart([this](bool readFolder) { m_supervision->StartTerminalIfNotRunning(readFolder); });
    m_router->install();
    if (w.player)
        connect(w.player, &PlayerControl::terminalNeeded, m_supervision.get(), &QvodSupervision::TerminalLost);
    connect(m_supervision.get(), &QvodSupervision::notice, this, [this](const QString &text) { m_monitor->ShowNotice(text); });
    // The housekeeping's callback records a link into MainState.MenuLink.
    m_housekeeping = std::make_unique<WebHousekeeping>(w, m_state, m_menus->myMenu, m_menus->webc,
                                                       [this](const QString &link) { m_state.MenuLink = link; });
    m_housekeeping->install();
    // The hand-off shares m_timer3 and shows its texts as status notices.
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
    // Only connected when a single-instance link exists; a second launch's request then runs here.
    if (m_platform.instance)
        connect(m_platform.instance, &InstanceLink::executeRequested, m_handoff.get(), &CommandHandoff::LinkExecute);
}

// The settings window is created here and owns the menus; m_menus points into it, so it must exist
// before any menu is wired.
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
    // Menu position k chooses skin k, the same 0 to 3 range that load clamps the saved skin to.
    const std::array<QAction *, 4> skinItems{m_menus->green, m_menus->blue, m_menus->red, m_menus->hui};
    for (int skin = 0; skin < 4; ++skin)
        connect(skinItems[skin], &QAction::triggered, this, [this, skin] { m_skins->p_p(skin); });
    // web[1] is the portal view the navigation items drive; the home item goes to the service base
    // address.
    WebView *portal = w.web[1];
    connect(m_menus->ht, &QAction::triggered, portal, &WebView::goBack);
    connect(m_menus->qj, &QAction::triggered, portal, &WebView::goForward);
    connect(m_menus->sx, &QAction::triggered, portal, &WebView::refresh);
    connect(m_menus->fz, &QAction::triggered, portal, &WebView::copy);
    connect(m_menus->zt, &QAction::triggered, portal, &WebView::paste);
    connect(m_menus->zy, &QAction::triggered, portal, [portal] { portal->navigate(ServiceBaseUrl()); });
    connect(m_menus->kaiqi, &QAction::triggered, this, [this] { m_settingsWindow->kaiqi_Click(w, *m_transport); });
    connect(m_menus->quxiao, &QAction::triggered, this, [this] { m_settingsWindow->quxiao_Click(w, *m_transport); });

    // A 10 ms repeating timer whose handler stops it on the first tick, so its work runs once soon
    // after the event loop starts.
    m_timer3.setInterval(10);
    m_timer3.setSingleShot(false);
    connect(&m_timer3, &QTimer::timeout, this, &BA1::Timer3_Timer);
}

void BA1::load()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize workArea = screen ? screen->availableGeometry().size() : QSize();
    // The window may not grow past the screen's work area; an empty size is used when no screen is
    // found.
    m_frame->LimitWindowSize(0, 0, workArea.width(), workArea.height());
    m_layout->setFloor(ShellLayout::MinWidthTwips, ShellLayout::MinHeightTwips);

    const int skin = SettingNumber(ReadSetting(m_settingsPath, "Skin", "Num", "0"));
    const QString installationId = ReadSetting(m_settingsPath, "User", "Name", "0");
    m_lastUserName = ReadSetting(m_settingsPath, "User", "u_name", "0");
    const QString installedVersion = ReadSetting(m_settingsPath, "Ver", "Name", "0");
    const int savedWidth = SettingNumber(ReadSetting(m_settingsPath, "S_q", "h_w", "0"));
    const int savedHeight = SettingNumber(ReadSetting(m_settingsPath, "S_q", "h_h", "0"));
    // The saved size is used only when s_size reads 2.
    const bool restoreSize = SettingNumber(ReadSetting(m_settingsPath, "S_q", "s_size", "0")) == 2;

    // Starts from a default of 13560 by 8475 twips, then takes the saved size when it is to be
    // restored.
    m_layout->resizeWithin(QSize(TwipsToPixels(13560), TwipsToPixels(8475)));
    if (restoreSize)
        m_layout->resizeWithin(QSize(TwipsToPixels(savedWidth), TwipsToPixels(savedHeight)));
    // A saved skin outside 0 to 3 falls back to 0; for example 7 gives 0.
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
    // Reports the installation id and last user name to the portal; both may be the default "0".
    m_platform.fetcher->send(base + "tj/tj.asp?id=" + installationId + "&u_name=" + m_lastUserName);

    m_platform.tray->addTrayIcon(m_menus->r_m, QStringLiteral("Zorbidud"));
    connect(m_platform.tray, &Tray::clicked, this, &BA1::TrayIconClicked);
    // MainState is reset here and the installation id set after the reset, so it is kept.
    m_state = MainState();
    m_state.InstallationId = installationId;
    w.player->setAdPageUrl(base + "ad/p.htm");
    m_updateCheck = std::make_unique<UpdateCheck>(m_timer5, *m_platform.fetcher, *m_platform.dialogs, *m_platform.desktop,
                                                  *m_platform.processes, m_history.folder(), installedVersion,
                                                  [this] { ttt_v(); });
    connect(&m_timer5, &QTimer::timeout, m_updateCheck.get(), &UpdateCheck::Timer5_Timer);
    connect(m_menus->shengji, &QAction::triggered, m_updateCheck.get(), &UpdateCheck::shengji);
    // Timer5 drives the update check every 6 seconds.
    m_timer5.setInterval(6000);
    m_timer1.start();
    m_timer3.start();
    m_timer5.start();
    // A command line given at start is handed off with the working folder.
    if (!m_commandLine.isEmpty())
        m_handoff->l_com(m_commandLine, WorkingFolder());
}

// Stops first so this runs once. A stored name of "0" (the default) or empty means nobody is
// shown.
void BA1::Timer3_Timer()
{
    m_timer3.stop();
    m_supervision->QvodStartupRule();
    if (m_lastUserName == "0" || m_lastUserName.isEmpty())
        return;
    LoginWindow::ShowUserName(w, m_lastUserName);
}

void BA1::TrayIconClicked()
{
    // A tray click restores a minimized window, otherwise it shows or hides it.
    if (isMinimized())
        showNormal();
    else
        setVisible(!isVisible());
}

void BA1::ttt_v()
{
    // Order: the tray icon goes, the window's place and volume are saved while it is still placed,
    // and whether the terminal should end is read before transport button 1's handler runs and
    // acted on after it. Then the other windows close and the event loop quits.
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

// Index 0 opens the portal home (base + "?31"), 1 the book index, any higher index the publish
// page, each with the installation id. u_name is appended only when denglu[0] shows something
// other than the login caption, which is after ShowUserName. Example: index 1 for user "abc" gives
// base + "book/index.asp?user=<id>&u_name=abc".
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
    // Then title bar button 8 runs, as if clicked.
    m_titleBar->npc_Click(8);
}

void BA1::showHistoryPage(const QString &fileName, const QString &pagePath)
{
    // The local history page goes to view 4 and every other page to view 3, the views load opened
    // with f.htm and c.htm.
    w.web.open(fileName == HistoryStore::LocalFile ? 4 : 3, pagePath);
}

void BA1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_layout->paintFrame(painter);
}

void BA1::resizeEvent(QResizeEvent *)
{
    // The frame learns the new size before the layout places everything for it.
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
    // A minimized window is skipped.
    if (!handle || isMinimized())
        return;
    const QPoint place = handle->position();
    handle->setPosition(place + QPoint(1, 0));
    handle->setPosition(place);
}

void BA1::mousePressEvent(QMouseEvent *event)
{
    // Presses, moves and releases on the window's surface go to the frame; moves also update the
    // title bar hover.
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

// Never consumes an event. Moves update the title bar hover; a left release on a watched widget
// runs that widget's action, and the two denglu labels pass their index 0 or 1.
bool BA1::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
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

