#include "app/CommandHandoff.h"

#include "app/MainState.h"
#include "app/ServiceAddresses.h"
#include "platform/WebView.h"
#include "playback/MediaStart.h"
#include "playback/TransportBar.h"
#include "shell/MainWidgets.h"
#include "shell/ShellLayout.h"
#include "shell/TitleBar.h"
#include "shell/WindowFront.h"

#include <QTimer>
#include <QWidget>

CommandHandoff::CommandHandoff(MainWidgets &widgets, MainState &state, ShellLayout &layout, TitleBar &titleBar,
                               TransportBar &transport, MediaStart &start, QTimer &deferredStep, QObject *parent)
    : QObject(parent), w(widgets), m_state(state), m_layout(layout), m_titleBar(titleBar), m_transport(transport),
      m_start(start), m_deferredStep(deferredStep)
{
}

void CommandHandoff::LinkExecute(const QString &commandText)
{
    m_deferredStep.start();
    BringToFront(w.window);
    if (commandText.isEmpty())
        return;
    if (m_state.CompactMode == 1)
        m_layout.jbi_Click();
    m_transport.bo_but_Click(1);
    l_com(commandText);
}

void CommandHandoff::l_com(const QString &commandText)
{
    QString text = commandText;
    text.remove(u'"');
    if (text.endsWith(u'/'))
        text.chop(1);
    if (text.contains(QStringLiteral("zorb://")) && text.contains(u'-')) {
        text = text.remove(QStringLiteral("zorb://")).trimmed();
        w.web[5]->navigate(ServiceBaseUrl() + QStringLiteral("pp.htm?") + text);
        m_state.SourceKind = 1;
        m_titleBar.npc_Click(9);
        return;
    }
    m_start.playLocalFile(text, 0, true);
}
