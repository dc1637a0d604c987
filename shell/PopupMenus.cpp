/*
 * Builds the client's six popup menus and their actions, storing them in public members so that
 * the rest of the client can connect to them and find them by object name. Each menu is a child of
 * the owner widget, and PopupMenus is itself a QObject child of it, so all of them go away
 * together with the owner. The constructor only creates the menus and sets the starting check
 * state of the shutdown items; it connects no signals. The separators are given object names too,
 * so every entry can be found by name.
 */
#include "shell/PopupMenus.h"

#include <QAction>
#include <QMenu>

PopupMenus::PopupMenus(QWidget *owner) : QObject(owner)
{
    myMenu = menu("myMenu", owner);
    ht = item(myMenu, "ht", tr("后退"));
    qj = item(myMenu, "qj", tr("前进"));
    sx = item(myMenu, "sx", tr("刷新"));
    myMenu->addSeparator()->setObjectName("sss");
    fz = item(myMenu, "fz", tr("复制"));
    zt = item(myMenu, "zt", tr("粘贴"));
    zy = item(myMenu, "zy", tr("主页"));

    r_m = menu("r_m", owner);
    shezhi = item(r_m, "shezhi", tr("软件设置"));
    about = item(r_m, "about", tr("关于我们"));
    r_m->addSeparator()->setObjectName("aa12");
    help = item(r_m, "help", tr("帮助提示"));
    shengji = item(r_m, "shengji", tr("升级检测"));
    r_m->addSeparator()->setObjectName("aa122");
    qsoft = item(r_m, "qsoft", tr("退出软件"));

    guan = menu("guan", owner);
    kaiqi = item(guan, "kaiqi", tr("开启播放完自动关机"));
    quxiao = item(guan, "quxiao", tr("取消播放完自动关机"));
    // Both shutdown items are checkable and start with quxiao checked. They share no action group,
    // so checking one does not uncheck the other here.
    kaiqi->setCheckable(true);
    quxiao->setCheckable(true);
    quxiao->setChecked(true);

    pifu = menu("pifu", owner);
    green = item(pifu, "green", tr("绿竹青青"));
    blue = item(pifu, "blue", tr("海洋之心"));
    red = item(pifu, "red", tr("红梅迎风"));
    hui = item(pifu, "hui", tr("紫影梦幻"));

    webc = menu("webc", owner);
    c_f = item(webc, "c_f", tr("播放选定"));
    c_shan = item(webc, "c_shan", tr("删除任务"));
    webc->addSeparator()->setObjectName("ttbn");
    c_shan2 = item(webc, "c_shan2", tr("删除已下载文件"));

    c_fie = menu("c_fie", owner);
    renwub = item(c_fie, "renwub", tr("删除任务列表"));
    wenjianb = item(c_fie, "wenjianb", tr("管理下载文件"));
}

// Each menu is parented to owner, which owns it from then on.
QMenu *PopupMenus::menu(const char *name, QWidget *owner)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction *PopupMenus::item(QMenu *menu, const char *name, const QString &caption)
{
    // addAction makes the menu the action's parent, so the action goes away with its menu.
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}
