#include "playback/MediaStart.h"

#include "core/EnableTimer.h"
#include "core/MainState.h"
#include "history/HistoryStore.h"
#include "platform/PlayerControl.h"
#include "playback/PlayTime.h"
#include "playback/TransportBar.h"
#include "shell/MainWidgets.h"
#include "shell/ShellLayout.h"
#include "shell/TitleBar.h"
#include "core/addresses/QvodAddress.h"

#include <QLabel>
#include <QTimer>

MediaStart::MediaStart(MainWidgets &widgets, MainState &state, HistoryStore &history, ShellLayout &layout,
                       TitleBar &titleBar, TransportBar &transport)
    : w(widgets), m_state(state), m_history(history), m_layout(layout), m_titleBar(titleBar), m_transport(transport)
{
}

QString MediaStart::FileTitle(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.mid(slash + 1);
}

bool MediaStart::play(const QString &url, const QString &title)
{
    m_transport.bo_but_Click(1);
    w.player->setMediaUrl(url);
    const QvodAddress qvod = QvodAddress::looksLikeQvod(url) ? QvodAddress::parse(url) : QvodAddress();
    const bool malformedQvod = QvodAddress::looksLikeQvod(url) && !qvod.valid;
    if (malformedQvod) {
        // The player refuses it too; the reason stays in the status strip until the next start.
        w.Timer1->stop();
        w.zhun->setText(qvod.error);
    } else if (!w.player->play()) {
        refuse(title, w.player->failure());
        return false;
    } else {
        EnableTimer(w.Timer1);
    }
    showTitle(title);
    return !malformedQvod;
}

void MediaStart::refuse(const QString &title, const QString &reason)
{
    // The strip says why, under the title of what was asked for, not the one stopped before.
    w.zhun->setText(reason);
    w.times->setText(FormatPlayTimes(0, 0));
    w.gunt1->move(0, w.gunt1->y());
    showTitle(title);
}

void MediaStart::showTitle(const QString &title)
{
    w.bo_name->setText(title);
    if (m_state.CompactMode == 1) {
        w.ni_name->setText(title);
        m_layout.fitCompactTitle();
    }
}

bool MediaStart::openLocalFile(const QString &path)
{
    return playLocalFile(path, m_history.LocalPosition(path), true);
}

bool MediaStart::playLocalFile(const QString &path, int resumePosition, bool record)
{
    const QString title = FileTitle(path);
    if (!play(path, title)) {
        // Any other address the player refuses (an unknown scheme, one with a password, a
        // missing file) ends here: it is neither shown nor recorded. A malformed "qvod://"
        // address shows its reason in the player, unrecorded.
        if (!QvodAddress::looksLikeQvod(path))
            return false;
        record = false;
    }
    if (record)
        m_history.AddLocalEntry(title, path, resumePosition);
    m_state.SourceKind = 2;
    m_state.ItemKey = path;
    m_state.ResumePosition = resumePosition;
    m_state.ResumeApplied = 0;
    m_state.EpisodeKey = QStringLiteral("0");
    m_state.NextEpisodeLink = QStringLiteral("0");
    m_state.NextMediaUrl = QStringLiteral("0");
    m_state.NextPrepStarted = 0;
    m_state.WebPlayMode = 0;
    m_titleBar.npc_Click(9);
    return true;
}
