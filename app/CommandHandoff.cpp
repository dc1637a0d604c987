/*
 * Turns command lines into playback. LinkExecute splits a later copy's message into working folder
 * and command, starts m_deferredStep, brings the window forward and passes the command to l_com
 * with handedOver set. l_com opens portal links in web view 5's play page. Everything else goes
 * through CommandMedia: extra media go into the local history list and the first opens through
 * MediaStart.
 */
#include "app/CommandHandoff.h"

#include "app/CommandMedia.h"
#include "core/MainState.h"
#include "core/addresses/ServiceAddresses.h"
#include "history/HistoryStore.h"
#include "platform/WebView.h"
#include "playback/MediaStart.h"
#include "playback/TransportBar.h"
#include "shell/MainWidgets.h"
#include "shell/ShellLayout.h"
#include "shell/TitleBar.h"
#include "shell/WindowFront.h"

#include <QTimer>
#include <QWidget>

CommandHandoff::CommandHandoff(MainWidgets &widgets, MainState &state, HistoryStore &history, ShellLayout &layout,
                               TitleBar &titleBar, TransportBar &transport, MediaStart &start, QTimer &deferredStep,
                               std::function<void(const QString &)> notice, QObject *parent)
    : QObject(parent), w(widgets), m_state(state), m_history(history), m_layout(layout), m_titleBar(titleBar),
      m_transport(transport), m_start(start), m_deferredStep(deferredStep), m_notice(std::move(notice))
{
}

void CommandHandoff::LinkExecute(const QString &message)
{
    const HandOffMessage handOff = HandOffMessage::decode(message);
    // The timer starts and the window comes forward even when the command is empty and nothing
    // more happens.
    m_deferredStep.start();
    BringToFront(w.window);
    if (handOff.commandLine.isEmpty())
        return;
    l_com(handOff.commandLine, handOff.workingFolder, true);
}

void CommandHandoff::leaveCompactMode()
{
    // The layout is touched only when CompactMode is 1.
    if (m_state.CompactMode == 1)
        m_layout.jbi_Click();
}

void CommandHandoff::l_com(const QString &commandText, const QString &workingFolder, bool handedOver)
{
    QString text = commandText;
    // Quotes and one trailing slash are removed only for the link test; CommandMedia::decide still
    // gets the untouched commandText.
    text.remove(u'"');
    if (text.endsWith(u'/'))
        text.chop(1);
    // A link needs both the scheme and a hyphen. For example, the scheme followed by "ab-12/"
    // becomes "ab-12", appended after "pp.htm?".
    if (text.contains(QStringLiteral("zorb://")) && text.contains(u'-')) {
        if (handedOver) {
            leaveCompactMode();
            // bo_but_Click(1) runs only for handed-over commands.
            m_transport.bo_but_Click(1);
        }
        text = text.remove(QStringLiteral("zorb://")).trimmed();
        w.web[5]->navigate(ServiceBaseUrl() + QStringLiteral("pp.htm?") + text);
        // SourceKind is set to 1 before npc_Click(9), which runs last.
        m_state.SourceKind = 1;
        m_titleBar.npc_Click(9);
        return;
    }
    const CommandMedia media = CommandMedia::decide(commandText, workingFolder);
    // With nothing playable, npc_Click(9) runs and only the first refusal is shown.
    if (media.media.isEmpty()) {
        // What plays now goes on; the player's page says why nothing else does.
        m_titleBar.npc_Click(9);
        m_notice(media.refusal);
        return;
    }
    // What plays now stops as the new media starts.
    if (handedOver)
        leaveCompactMode();
    // The others wait in the local list, in their order under the one that plays.
    for (qsizetype i = media.media.size() - 1; i >= 1; --i) {
        const QString &other = media.media.at(i);
        m_history.AddLocalEntry(MediaStart::FileTitle(other), other, m_history.LocalPosition(other));
    }
    const QString &first = media.media.first();
    m_start.openLocalFile(first);
}
