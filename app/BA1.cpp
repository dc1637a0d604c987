#include "app/BA1.h"

#include "app/ServiceAddresses.h"
#include "app/settings/Settings.h"
#include "history/HistoryStore.h"
#include "platform/PlayerControl.h"
#include "platform/WebView.h"

#include <QHBoxLayout>
#include <QStackedWidget>

namespace {
constexpr int TwipsPerPixel = 15;
}

BA1::BA1(const Platform &platform, HistoryStore &history, const QString &settingsPath, QWidget *parent)
    : QWidget(parent), m_platform(platform), m_history(history), m_settingsPath(settingsPath)
{
    setObjectName("BA1");
    setWindowTitle("Zorbidud");
    buildWidgets();
    connect(&m_history, &HistoryStore::pageBuilt, this, &BA1::showHistoryPage);
    load();
}

void BA1::buildWidgets()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_main = new QStackedWidget(this);
    m_main->setObjectName("L1");
    m_side = new QStackedWidget(this);
    m_side->setObjectName("l2");
    m_side->setFixedWidth(220);
    layout->addWidget(m_main, 1);
    layout->addWidget(m_side);

    for (int number = 1; number <= 6; ++number)
        m_web.insert(number, m_platform.webViews->createWebView(QStringLiteral("Web%1").arg(number), this));
    m_player = m_platform.player->createPlayer(this);

    m_main->addWidget(m_web[1]->widget());
    m_main->addWidget(m_player->widget());
    m_main->addWidget(m_web[2]->widget());
    m_side->addWidget(m_web[3]->widget());
    m_side->addWidget(m_web[4]->widget());
    m_side->addWidget(m_web[5]->widget());
    m_web[6]->widget()->hide();
}

void BA1::load()
{
    const QString skin = ReadSetting(m_settingsPath, "Skin", "Num", "0");
    const QString installationId = ReadSetting(m_settingsPath, "User", "Name", "0");
    const QString lastUser = ReadSetting(m_settingsPath, "User", "u_name", "0");
    const int savedWidth = SettingNumber(ReadSetting(m_settingsPath, "S_q", "h_w", "0"));
    const int savedHeight = SettingNumber(ReadSetting(m_settingsPath, "S_q", "h_h", "0"));
    const bool restoreSize = SettingNumber(ReadSetting(m_settingsPath, "S_q", "s_size", "0")) == 2;
    Q_UNUSED(skin);

    resize(904, 565);
    if (restoreSize && savedWidth > 0 && savedHeight > 0)
        resize(savedWidth / TwipsPerPixel, savedHeight / TwipsPerPixel);

    const QString base = ServiceBaseUrl();
    m_web[1]->navigate(base + "?31");
    m_web[2]->navigate("about:blank");
    m_web[3]->navigate(m_history.folder() + "/c.htm");
    m_web[4]->navigate(m_history.folder() + "/f.htm");
    m_web[5]->navigate(m_history.folder() + "/c.htm");
    m_web[6]->navigate(base + "tj/tj.asp?id=" + installationId + "&u_name=" + lastUser);

    m_player->setAdPageUrl(base + "ad/p.htm");
}

void BA1::showHistoryPage(const QString &fileName, const QString &pagePath)
{
    m_web[fileName == HistoryStore::LocalFile ? 4 : 3]->navigate(pagePath);
}
