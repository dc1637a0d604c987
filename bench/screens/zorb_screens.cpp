// Saves screenshots of the real client against the portal, into the folder given as the
// first argument, and checks each for what it can (ScreenChecks): for each of the four
// skins the portal tab, the player tab while a clip plays (the second argument), compact
// mode, the settings window on both pages, the login window on its panels, the music box and
// the help tips; then the portal's play page and channel list in the side panel beside the
// player, each checked to fit its view. Writes checks.txt beside them; exits 1 when a check failed.
#include "ScreenChecks.h"
#include "RealWindow.h"

#include "accounts/LoginWindow.h"
#include "app/BA1.h"
#include "app/RealPlatform.h"
#include "app/Startup.h"
#include "app/ToolkitLanguage.h"
#include "aux_windows/HelpTips.h"
#include "aux_windows/MusicBox.h"
#include "platform/WebView.h"
#include "playback/MediaStart.h"
#include "playback/TransportBar.h"
#include "settings_dialog/BA3.h"
#include "shell/ShellLayout.h"
#include "shell/Skins.h"
#include "shell/TitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

namespace {

constexpr int Settle = 250;  // ms for a window to paint after a change

// The visible labels and buttons with text of a window.
QList<QWidget *> textsOf(QWidget *window)
{
    QList<QWidget *> texts;
    for (QWidget *widget : window->findChildren<QWidget *>())
        if ((qobject_cast<QLabel *>(widget) && !static_cast<QLabel *>(widget)->text().isEmpty())
            || qobject_cast<QCheckBox *>(widget))
            texts << widget;
    return texts;
}

} // namespace

int main(int argc, char **argv)
{
    WebEngineViewFactory::prepareBeforeApplication();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    UseChineseToolkitTexts();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screens");
    const QString clip = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(out);
    QTemporaryDir home;
    qputenv("ZORBIDUD_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/xdg-data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/xdg-config").toUtf8());
    QFile config(home.filePath("config.ini"));
    if (config.open(QIODevice::WriteOnly))
        config.write("[S_q]\r\nts=1\r\nquit=2\r\nqvodqi=2\r\n[User]\r\nu_name=zorbfan\r\n");
    config.close();

    LocalInstanceLink instance;
    RealPlatform real(instance);
    Startup startup(real.platform(), home.path());
    if (!startup.run())
        return 2;
    BA1 &window = *startup.mainWindow();
    MainWidgets &w = window.widgets();
    window.move(window.screen()->availableGeometry().topLeft());
    QTest::qWait(2000);
    ScreenChecks checks;
    const QList<QWidget *> mainTexts{w.ni_name, w.jian, w.denglu[0], w.denglu[1], w.qk,  w.zhun,
                                     w.times,   w.bo_name, w.ni_bo1, w.jbi,       w.next_s};
    auto shoot = [&](const QString &name, QWidget *shown, const QList<QWidget *> &texts) {
        // A window just opened is on the screen once the window manager has mapped it; before
        // that, the shot would read the window behind it.
        if (!QTest::qWaitForWindowExposed(shown, 10000))
            checks.fail(name + QStringLiteral(": the window never showed"));
        QTest::qWait(Settle);
        checks.shoot(out, name, shown, texts);
    };
    for (int skin = 0; skin < 4; ++skin) {
        const QString prefix = QStringLiteral("skin%1-").arg(skin);
        window.skins().p_p(skin);
        window.titleBar().npc_Click(8);
        shoot(prefix + "portal", &window, mainTexts);
        if (!clip.isEmpty())
            window.mediaStart().playLocalFile(clip, 0, false);
        window.titleBar().npc_Click(9);
        QTest::qWait(900);
        shoot(prefix + "player", &window, mainTexts);
        window.layout().jian_Click();
        shoot(prefix + "compact", &window, mainTexts);
        window.layout().jbi_Click();
        window.move(window.screen()->availableGeometry().topLeft());

        for (int page = 0; page < 2; ++page) {
            window.OpenSettingsWindow(page);
            BA3 &settings = window.settingsWindow();
            shoot(prefix + QStringLiteral("settings%1").arg(page), &settings, textsOf(&settings));
            if (page == 1) {
                QList<QWidget *> boxes;
                for (int i = 0; i < 9; ++i)
                    boxes << settings.box(i);
                checks.checkApart(prefix + "settings1", &settings, boxes);
            }
            settings.close();
        }

        window.denglu_Click(1);
        LoginWindow *login = window.loginWindow();
        shoot(prefix + "register", login, textsOf(login));
        login->SwitchPanel(LoginWindow::Login);
        shoot(prefix + "login", login, textsOf(login));
        login->SwitchPanel(LoginWindow::Registration);
        login->zhanghao_GotFocus();
        login->qmima_GotFocus();
        shoot(prefix + "register-hints", login, textsOf(login));
        login->close();

        window.OpenHelpTips();
        HelpTips *tips = window.helpTips();
        shoot(prefix + "help", tips, textsOf(tips));
        tips->close();

        window.i_pp_Click(0);
        QTest::qWait(900);
        MusicBox *box = window.musicBox();
        checks.checkPageFits(prefix + "musicbox", box->web()->widget(), QStringLiteral("js/music.html"), false);
        shoot(prefix + "musicbox", box, textsOf(box));
        box->npc_Click(1);
        QTest::qWait(Settle);
    }

    // The portal's pages that the side panel shows beside the player.
    window.titleBar().npc_Click(9);
    window.titleBar().npc_Click(11);
    const QString portal = qEnvironmentVariable("ZORBIDUD_SERVICE_URL");
    const std::pair<QString, QString> sidePages[] = {{QStringLiteral("sidepanel-play"), QStringLiteral("pp.htm?104-1-2-x-0")},
                                                     {QStringLiteral("sidepanel-tv"), QStringLiteral("list/tvlist.html")}};
    for (const auto &[name, page] : sidePages) {
        window.web(5)->navigate(portal + page);
        checks.checkPageFits(name, window.web(5)->widget(), page, true);
        shoot(name, &window, {});
    }
    // The play page again, scrolled to its episode links.
    window.web(5)->navigate(portal + sidePages[0].second);
    checks.checkPageFits(QStringLiteral("sidepanel-episodes"), window.web(5)->widget(), sidePages[0].second, true);
    PageValue(window.web(5)->widget(), QStringLiteral("document.querySelector('.source').scrollIntoView()"), 2000);
    shoot(QStringLiteral("sidepanel-episodes"), &window, {});
    window.transport().bo_but_Click(1);

    QFile report(out + "/checks.txt");
    if (report.open(QIODevice::WriteOnly | QIODevice::Truncate))
        report.write(checks.report().join(u'\n').toUtf8() + '\n');
    for (const QString &failure : checks.failures())
        std::fprintf(stderr, "FAIL %s\n", qPrintable(failure));
    return checks.failures().isEmpty() ? 0 : 1;
}
