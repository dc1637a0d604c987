#pragma once
#include "core/MainState.h"
#include "platform/Platform.h"
#include "shell/MainWidgets.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class BA3;
class HelpTips;
class LoginWindow;
class MusicBox;
class BorderlessFrame;
class CommandHandoff;
class HistoryCommands;
class UpdateCheck;
class LinkRouter;
class WebHousekeeping;
class Continuation;
class MediaStart;
class PlayerAreaLayout;
class SeekVolumeKeys;
class WindowMemory;
class FileDrops;
class TrackMenu;
class FullScreenControls;
class StatusMonitor;
class TransportBar;
class HistoryStore;
class PlayerControl;
class PopupMenus;
class QvodSupervision;
class DesktopPlayback;
class ShellLayout;
class Skins;
class TitleBar;
class WebView;

// The main window: a skinned, borderless window with the portal, the player and the
// history lists.
class BA1 : public QWidget
{
    Q_OBJECT
public:
    // `commandLine` is what the program was started with ("" for nothing).
    BA1(const Platform &platform, HistoryStore &history, const QString &settingsPath,
        const QString &commandLine = QString(), QWidget *parent = nullptr);
    ~BA1() override;

    // Web view "Web1".."Web5", made now when it was not needed before.
    WebView *web(int number) { return w.web[number]; }
    PlayerControl *player() const { return w.player; }
    MainWidgets &widgets() { return w; }
    MainState &state() { return m_state; }
    ShellLayout &layout() { return *m_layout; }
    TitleBar &titleBar() { return *m_titleBar; }
    BorderlessFrame &frame() { return *m_frame; }
    PopupMenus &menus() { return *m_menus; }
    Skins &skins() { return *m_skins; }
    BA3 &settingsWindow() { return *m_settingsWindow; }
    QTimer &timer3() { return m_timer3; }
    TransportBar &transport() { return *m_transport; }
    StatusMonitor &statusMonitor() { return *m_monitor; }
    Continuation &continuation() { return *m_continuation; }
    SeekVolumeKeys &seekVolumeKeys() { return *m_seekKeys; }
    MediaStart &mediaStart() { return *m_mediaStart; }
    LinkRouter &router() { return *m_router; }
    WebHousekeeping &housekeeping() { return *m_housekeeping; }
    CommandHandoff &handoff() { return *m_handoff; }
    HistoryCommands &historyCommands() { return *m_historyCommands; }
    UpdateCheck &updateCheck() { return *m_updateCheck; }
    QvodSupervision &supervision() { return *m_supervision; }
    DesktopPlayback &desktopPlayback() { return *m_desktopPlayback; }
    QTimer &timer5() { return m_timer5; }

    // Shows a freshly written history page in its list view.
    void showHistoryPage(const QString &fileName, const QString &pagePath);
    // Always on top (1) or not (any other mode).
    void zhi_d(int mode);
    // The user box's "登陆" (0) or "注册" (1): opens the login window on that panel.
    void denglu_Click(int index);
    // The login window while it is open.
    LoginWindow *loginWindow() const;
    // The music box while it is open.
    MusicBox *musicBox() const;
    // The user box's buttons: 0 the portal's home, 1 the user's page, 2 the user's publishing page.
    void zhu_Click(int index);
    // The two pictures of the title band: 0 the music box, 1 the games notice.
    void i_pp_Click(int index);
    // The deferred start-up step (first tick of Timer3).
    void Timer3_Timer();
    // Opens the settings window on page 0 (about) or 1 (settings), over the main window.
    void OpenSettingsWindow(int page);
    // Opens the help tips window over the main window.
    void OpenHelpTips();
    // The help tips window while it is open.
    HelpTips *helpTips() const;
    // A left click on the notification-area icon: restores, shows or hides the window.
    void TrayIconClicked();
    // Quits the program in order: playback stops (its position is kept), the terminal ends when
    // S_q/qvodk asks for it, and the windows close.
    void ttt_v();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    void buildPlayback();
    void buildRouting();
    void connectWidgets();
    void load();
    void showOwnedWindow(QWidget *window);

    Platform m_platform;
    HistoryStore &m_history;
    QString m_settingsPath;
    MainWidgets w;
    MainState m_state;
    QString m_lastUserName;
    std::unique_ptr<BorderlessFrame> m_frame;
    std::unique_ptr<ShellLayout> m_layout;
    std::unique_ptr<TitleBar> m_titleBar;
    std::unique_ptr<Skins> m_skins;
    std::unique_ptr<TransportBar> m_transport;
    std::unique_ptr<Continuation> m_continuation;
    std::unique_ptr<StatusMonitor> m_monitor;
    std::unique_ptr<SeekVolumeKeys> m_seekKeys;
    std::unique_ptr<WindowMemory> m_windowMemory;
    std::unique_ptr<FileDrops> m_fileDrops;
    std::unique_ptr<TrackMenu> m_trackMenu;
    std::unique_ptr<FullScreenControls> m_fullScreenControls;
    std::unique_ptr<PlayerAreaLayout> m_playerLayout;
    std::unique_ptr<MediaStart> m_mediaStart;
    std::unique_ptr<LinkRouter> m_router;
    std::unique_ptr<WebHousekeeping> m_housekeeping;
    std::unique_ptr<CommandHandoff> m_handoff;
    std::unique_ptr<HistoryCommands> m_historyCommands;
    std::unique_ptr<UpdateCheck> m_updateCheck;
    std::unique_ptr<QvodSupervision> m_supervision;
    std::unique_ptr<DesktopPlayback> m_desktopPlayback;
    std::unique_ptr<QObject> m_keyPreview;
    QString m_commandLine;
    PopupMenus *m_menus = nullptr;
    BA3 *m_settingsWindow = nullptr;
    QPointer<HelpTips> m_helpTips;
    QPointer<LoginWindow> m_users;
    QPointer<MusicBox> m_musicBox;
    QTimer m_timer1, m_timer2, m_timer3, m_timer4, m_timer5;
};
