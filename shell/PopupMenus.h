#pragma once
#include <QObject>

class QAction;
class QMenu;
class QWidget;

// The six popup menus of the client with their items, by the names the rest of the
// client uses: myMenu (web page), r_m (main), guan (shutdown), pifu (skins),
// webc (task list), c_fie (list tools).
class PopupMenus : public QObject
{
    Q_OBJECT
public:
    explicit PopupMenus(QWidget *owner);

    QMenu *myMenu, *r_m, *guan, *pifu, *webc, *c_fie;
    QAction *ht, *qj, *sx, *fz, *zt, *zy;
    QAction *shezhi, *about, *help, *shengji, *qsoft;
    QAction *kaiqi, *quxiao;
    QAction *green, *blue, *red, *hui;
    QAction *c_f, *c_shan, *c_shan2;
    QAction *renwub, *wenjianb;

private:
    QMenu *menu(const char *name, QWidget *owner);
    QAction *item(QMenu *menu, const char *name, const QString &caption);
};
