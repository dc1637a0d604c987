#include "settings_dialog/BA3.h"

#include "playback/TransportBar.h"
#include "shell/MainWidgets.h"
#include "shell/PictureButton.h"
#include "shell/PopupMenus.h"

#include <QAction>

BA3::BA3(QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), m_menus(new PopupMenus(this))
{
    setObjectName("BA3");
    setWindowTitle("软件设置");
    hide();
}

void BA3::kaiqi_Click(MainWidgets &w, TransportBar &transport)
{
    m_menus->kaiqi->setChecked(true);
    m_menus->quxiao->setChecked(false);
    w.bo_but[6]->setToolTip(ArmedTip);
    transport.setPicture(6, 16);
}

void BA3::quxiao_Click(MainWidgets &w, TransportBar &transport)
{
    m_menus->kaiqi->setChecked(false);
    m_menus->quxiao->setChecked(true);
    w.bo_but[6]->setToolTip(DisarmedTip);
    transport.setPicture(6, 17);
}
