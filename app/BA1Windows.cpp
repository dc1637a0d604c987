// The main window's own small windows: the settings window, the help tips, the login window and
// the music box, each shown over the main window.
#include "app/BA1.h"

#include "accounts/LoginWindow.h"
#include "aux_windows/HelpTips.h"
#include "aux_windows/MusicBox.h"
#include "history/DownloadFiles.h"
#include "platform/Dialogs.h"
#include "settings_dialog/BA3.h"
#include "shell/PictureButton.h"
#include "shell/WindowTexts.h"

#include <QLabel>

// The pin state is read from the tooltip of w.npc[4]: showing the Unpin text means the main window
// is on top. That state is switched off while the owned window is shown and switched back on after
// it.
void BA1::showOwnedWindow(QWidget *window)
{
    const bool wasOnTop = w.npc[4]->toolTip() == WindowTexts::Unpin();
    if (wasOnTop)
        zhi_d(0);
    // A hidden main window is shown, and a minimized one restored, before its geometry is used to
    // centre the new window.
    if (isHidden())
        show();
    if (isMinimized())
        showNormal();
    // The inside of the window is centred (move() would place the desktop's frame instead).
    if (!window->isVisible())
        window->setGeometry(QRect(geometry().center() - window->rect().center(), window->size()));
    // Only a window not yet visible is placed. For example, a main centre of (500,400) and a
    // 300×200 window (rect centre (149,99)) give a top-left of (351,301). A window already visible
    // stays where it is.
    window->show();
    if (wasOnTop)
        zhi_d(1);
}

// The window is shown before d_z_Click switches its page. It is then raised and activated so it
// takes focus.
void BA1::OpenSettingsWindow(int page)
{
    showOwnedWindow(m_settingsWindow);
    m_settingsWindow->d_z_Click(page);
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
}

void BA1::OpenHelpTips()
{
    // The window is made on first use with the main window as parent. The QPointer turns null once
    // the window is destroyed, so a new one is made on the next call.
    if (!m_helpTips)
        m_helpTips = new HelpTips(this, DownloadPlaces::standard().downloadFolder());
    showOwnedWindow(m_helpTips);
    m_helpTips->raise();
    m_helpTips->activateWindow();
}

void BA1::denglu_Click(int index)
{
    // Index 0 does nothing while the first user-box button shows anything other than the login
    // text.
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

void BA1::i_pp_Click(int index)
{
    if (index == 1) {
        // Index 1 only shows a notice; no window is made.
        m_platform.dialogs->tell("Zorbidud", tr("游戏功能暂未推出。"));
        return;
    }
    if (!m_musicBox)
        m_musicBox = new MusicBox(*m_platform.webViews, w.ppt, this, windowIcon());
    m_musicBox->showNormal();
    m_musicBox->raise();
    m_musicBox->activateWindow();
    // The main window hides while the music box is in front.
    hide();
}

MusicBox *BA1::musicBox() const
{
    return m_musicBox;
}

HelpTips *BA1::helpTips() const
{
    return m_helpTips;
}
