// Saves screenshots of the real main window in each of the four skins, in normal and
// compact mode, and of the login window and the music box, into the folder given as the
// first argument.
#include "app/BA1.h"
#include "app/RealPlatform.h"
#include "app/Startup.h"
#include "aux_windows/MusicBox.h"
#include "shell/ShellLayout.h"
#include "shell/Skins.h"
#include "shell/TitleBar.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

void save(BA1 &window, const QString &path)
{
    QTest::qWait(1500);
    const QPixmap shot = window.screen()->grabWindow(0, window.x(), window.y(), window.width(), window.height());
    shot.save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    WebEngineViewFactory::prepareBeforeApplication();
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screens");
    QDir().mkpath(out);
    QTemporaryDir home;
    qputenv("ZORBIDUD_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/xdg-data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/xdg-config").toUtf8());

    RealPlatform real;
    Startup startup(real.platform(), home.path());
    if (!startup.run())
        return 1;
    BA1 &window = *startup.mainWindow();
    window.move(0, 0);
    QTest::qWait(3000);
    for (int skin = 0; skin < 4; ++skin) {
        window.skins().p_p(skin);
        window.titleBar().npc_Click(8);
        save(window, QStringLiteral("%1/skin%2-portal.png").arg(out).arg(skin));
        window.titleBar().npc_Click(9);
        window.widgets().bo_name->setText(QStringLiteral("星河旅人-第01集"));
        save(window, QStringLiteral("%1/skin%2-player.png").arg(out).arg(skin));
        window.layout().jian_Click();
        window.move(0, 0);
        save(window, QStringLiteral("%1/skin%2-compact.png").arg(out).arg(skin));
        window.layout().jbi_Click();
        window.move(0, 0);
    }
    window.titleBar().npc_Click(8);
    window.denglu_Click(1);
    save(window, QStringLiteral("%1/login.png").arg(out));
    window.i_pp_Click(0);
    QTest::qWait(1500);
    const QWidget *box = window.musicBox();
    if (box) {
        const QPixmap shot = box->screen()->grabWindow(0, box->x(), box->y(), box->width(), box->height());
        shot.save(QStringLiteral("%1/musicbox.png").arg(out));
        std::printf("%s/musicbox.png\n", qPrintable(out));
    }
    return 0;
}
