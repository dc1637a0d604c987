/*
 * Decides what happens to each navigation in the five web views of the main window; a true result
 * cancels the navigation. install gives each view, as it is made, a hook that calls the matching
 * WebN method. Links are passed between views with forwardTo, so each link form ends up in the
 * view whose routing handles it: history links go to view 3, and playback links go to view 1 or 2.
 * Starting playback writes the episode key and next-episode fields of the shared MainState, and
 * EndOfEpisode later reads them to choose what follows. HistoryStore supplies and removes the
 * history lines.
 */
#include "web/LinkRouter.h"

#include "shell/WindowTexts.h"
#include "core/EnableTimer.h"
#include "core/text/FileNameText.h"
#include "core/MainState.h"
#include "core/addresses/ServiceAddresses.h"
#include "core/settings/Settings.h"
#include "core/history/HistoryLines.h"
#include "history/HistoryStore.h"
#include "platform/Dialogs.h"
#include "platform/PlayerControl.h"
#include "platform/WebView.h"
#include "playback/MediaStart.h"
#include "playback/TransportBar.h"
#include "shell/MainWidgets.h"
#include "shell/TitleBar.h"
#include "core/text/EscapeText.h"
#include "core/addresses/PortalMediaAddress.h"
#include "web/PrivateLinks.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QUrl>

using namespace PrivateLinks;

namespace {
const QString OpenScheme = QStringLiteral("open://");
const QString DeleteScheme = QStringLiteral("delk://");

void letPendingEventsRun()
{
    QCoreApplication::processEvents();
}
} // namespace

LinkRouter::LinkRouter(MainWidgets &widgets, MainState &state, HistoryStore &history, TitleBar &titleBar,
                       TransportBar &transport, MediaStart &start, Dialogs &dialogs, const QString &settingsPath,
                       QObject *parent)
    : QObject(parent), w(widgets), m_state(state), m_history(history), m_titleBar(titleBar), m_transport(transport),
      m_start(start), m_dialogs(dialogs), m_settingsPath(settingsPath)
{
}

void LinkRouter::install()
{
    // The array is indexed by view number, 1 to 5, so slot 0 is empty.
    const std::array<bool (LinkRouter::*)(const QString &), 6> routes{
        nullptr, &LinkRouter::Web1_BeforeNavigate, &LinkRouter::Web2_BeforeNavigate, &LinkRouter::Web3_BeforeNavigate,
        &LinkRouter::Web4_BeforeNavigate, &LinkRouter::Web5_BeforeNavigate};
    w.web.whenMade([this, routes](int view, WebView *web) {
        // The member pointer is picked once per view when the hook is installed, not on every
        // navigation.
        web->setBeforeNavigate([this, route = routes.at(view)](const QString &url) { return (this->*route)(url); });
    });
}

QString LinkRouter::playPage(const QString &query) const
{
    // For example, query "42-3-5-name-0" becomes the base address followed by
    // "pp.htm?42-3-5-name-0".
    return ServiceBaseUrl() + QStringLiteral("pp.htm?") + query;
}

void LinkRouter::forwardTo(int view, const QString &url)
{
    w.web[view]->navigate(url);
}

bool LinkRouter::localListInView() const
{
    return w.qk->text() == WindowTexts::ClearList();
}

bool LinkRouter::Web1_BeforeNavigate(const QString &url)
{
    if (url.contains(QStringLiteral("ozlavod://"))) {
        const TitleLink link = ParseTitleLink(url);
        forwardTo(5, playPage(QString::number(link.id) + QStringLiteral("-1-1-") + link.title + QStringLiteral("-11")));
        letPendingEventsRun();
        m_titleBar.npc_Click(9);
        return true;
    }
    if (url.contains(QStringLiteral("razeri://"))) {
        EpisodeStart(url);
        return true;
    }
    // The TV page goes to view 2 while view 5 gets the channel list.
    if (url.contains(QStringLiteral("ozlatv.htm"))) {
        forwardTo(2, url);
        forwardTo(5, ServiceBaseUrl() + QStringLiteral("list/tvlist.html"));
        letPendingEventsRun();
        m_state.WebPlayMode = 1;
        m_transport.bo_but_Click(1);
        // Web3 checks SourceKind 1 before deciding whether to refresh view 5 after a delete.
        m_state.SourceKind = 1;
        m_titleBar.npc_Click(9);
        return true;
    }
    // The installation id is always added; the login name is added only when the login label shows
    // something other than the default Login text. The "user" test lets an already extended
    // address through unchanged.
    if (url.contains(QStringLiteral("book/index.asp?key=")) && !url.contains(QStringLiteral("user"))) {
        const QString login = w.denglu[0]->text();
        QString identity = QStringLiteral("user=") + m_state.InstallationId;
        if (login != WindowTexts::Login())
            identity += QStringLiteral("&u_name=") + login;
        forwardTo(1, url + u'&' + identity);
        return true;
    }
    return false;
}

void LinkRouter::EpisodeStart(const QString &url)
{
    m_transport.bo_but_Click(1);
    if (m_terminalStart)
        m_terminalStart(true);
    const EpisodeLink link = ParseEpisodeLink(url);
    // The id is normalised through Number: "007" gives "7", and non-numeric text gives "0".
    const QString id = QString::number(Number(link.id));
    bool accepted = true;
    // This kind plays inside the client. Every other kind is handed to view 2's ozla.htm page,
    // with the raw fields joined by "|".
    if (link.kind == QStringLiteral("qvod")) {
        m_state.ResumePosition = 0;
        m_state.WebPlayMode = 0;
        const QString media = UnescapeText(link.media);
        const QString title = UnescapeText(link.title) + u'-' + UnescapeText(link.episode);
        // A page never names a local file to play.
        accepted = IsPortalMediaAddress(media) && m_start.play(media, title);
        // The refusal is shown only for a rejected address; a valid address that fails to play
        // reports nothing here.
        if (!IsPortalMediaAddress(media))
            m_start.refuse(title, tr("无法播放：网页给出的不是可以播放的网络地址"));
        // EndOfEpisode splits this id-v-v1-title key on "-" to build the next play page.
        m_state.EpisodeKey = id + u'-' + link.v + u'-' + link.v1 + u'-' + link.title;
        // EndOfEpisode treats "0" in NextEpisodeLink as the case that builds the next play page
        // from EpisodeKey.
        m_state.NextEpisodeLink = QStringLiteral("0");
        m_state.NextPrepStarted = 0;
        m_state.NextMediaUrl = QStringLiteral("0");
        m_state.ItemKey = id;
    } else {
        m_state.WebPlayMode = 1;
        forwardTo(2, ServiceBaseUrl() + QStringLiteral("ozla.htm?") + link.kind + u'|' + link.media + u'|'
                         + link.episode + u'|' + link.title);
        m_state.EpisodeKey = m_state.NextEpisodeLink = m_state.NextMediaUrl = m_state.ItemKey = QStringLiteral("0");
    }
    // Both the play page and the history entry need title, media and id to be non-empty. In the
    // other-kind branch accepted stays true, so those links are always recorded.
    if (!link.title.isEmpty() && !link.media.isEmpty() && !link.id.isEmpty()) {
        forwardTo(5, playPage(id + u'-' + link.v + u'-' + link.v1 + u'-' + link.title + QStringLiteral("-0")));
        // A refused address is not kept: the list holds only what was played.
        if (accepted)
            m_history.AddNetworkEntry(Number(link.id), link.title, link.episode, link.media, Number(link.v),
                                      Number(link.v1), 0);
    }
    m_state.SourceKind = 1;
    letPendingEventsRun();
    m_titleBar.npc_Click(9);
}

bool LinkRouter::Web2_BeforeNavigate(const QString &url)
{
    const QUrl sentinel(SentinelUrl());
    // Only the sentinel's scheme and host are compared, so any path, or any longer text containing
    // them, marks the episode's end.
    if (!url.contains(sentinel.scheme() + QStringLiteral("://") + sentinel.host()))
        return false;
    EndOfEpisode();
    return true;
}

void LinkRouter::EndOfEpisode()
{
    // Unless setting s_bo in section S_q is "2" (missing reads as "0"), the end only re-enables
    // Timer1.
    if (ReadSetting(m_settingsPath, "S_q", "s_bo", "0") != QStringLiteral("2")) {
        EnableTimer(w.Timer1);
        return;
    }
    const QString &next = m_state.NextEpisodeLink;
    if (next == QStringLiteral("1"))
        return;
    // The second key field and the third plus one are written side by side. Key "42-3-5-name"
    // gives "pp.htm?42-3-5-name-36".
    if (next == QStringLiteral("0") || next == QStringLiteral("3")) {
        const QStringList k = m_state.EpisodeKey.split(u'-');
        forwardTo(5, playPage(m_state.EpisodeKey + u'-' + QString::number(Number(Field(k, 1)))
                              + QString::number(Number(Field(k, 2)) + 1)));
        return;
    }
    // Any other value is taken as an address and loaded in view 1.
    forwardTo(1, next);
}

bool LinkRouter::Web3_BeforeNavigate(const QString &url)
{
    if (const auto n = HistoryLine(url, DeleteScheme)) {
        // The line is removed from whichever file backs the list in view. View 5 is refreshed only
        // when SourceKind is not 1.
        m_history.RemoveEntry(localListInView() ? HistoryStore::LocalFile : HistoryStore::NetworkFile, *n);
        if (m_state.SourceKind != 1)
            w.web.refresh(5);
        return true;
    }
    if (url.startsWith(OpenScheme)) {
        HistoryOpen(url);
        return true;
    }
    return false;
}

void LinkRouter::HistoryOpen(const QString &url)
{
    m_transport.bo_but_Click(1);
    // The result is used without a check because the caller passes only addresses that start with
    // the open scheme (Web3 tests this first).
    const int n = *HistoryLine(url, OpenScheme);
    const bool local = localListInView();
    const auto line = m_history.Line(local ? HistoryStore::LocalFile : HistoryStore::NetworkFile, n);
    // A line number past the end of the file stops here, after the transport click has already
    // run.
    if (!line)
        return;
    // A local line holds title|path|position; a network line holds
    // id|title|episode|media|v|v1|position.
    const QStringList f = FileNameFromBytes(*line).split(u'|');
    if (local) {
        const QString path = Field(f, 1);
        // A file that no longer exists is reported and its line removed, so the list drops it.
        if (!IsExistingFile(path)) {
            m_dialogs.tell(QString(), tr("%1不存在").arg(path));
            m_history.RemoveEntry(HistoryStore::LocalFile, n);
            return;
        }
        m_start.play(path, UnescapeText(Field(f, 0)));
        m_state.ResumeApplied = 0;
        m_state.ResumePosition = int(Number(Field(f, 2)));
        m_state.EpisodeKey = m_state.NextEpisodeLink = m_state.NextMediaUrl = QStringLiteral("0");
        m_state.NextPrepStarted = 0;
        m_state.ItemKey = path;
        m_state.SourceKind = 2;
        m_state.WebPlayMode = 0;
        forwardTo(5, m_history.folder() + QStringLiteral("/c.htm"));
    } else {
        const QString id = Field(f, 0), title = Field(f, 1), episode = Field(f, 2), media = Field(f, 3);
        const QString v = Field(f, 4), v1 = Field(f, 5);
        const QString query = id + u'-' + v + u'-' + v1 + u'-' + title;
        // A network entry plays directly only when its media carries the same marker EpisodeStart
        // plays inside the client and it unescapes to a portal media address.
        if (media.contains(QStringLiteral("qvod")) && IsPortalMediaAddress(UnescapeText(media))) {
            if (m_terminalStart)
                m_terminalStart(false);
            m_start.play(UnescapeText(media), UnescapeText(title) + u'-' + UnescapeText(episode));
            m_state.ResumeApplied = 0;
            m_state.ResumePosition = int(Number(Field(f, 6)));
            forwardTo(5, playPage(query + QStringLiteral("-0")));
            m_state.EpisodeKey = query;
            m_state.NextEpisodeLink = m_state.NextMediaUrl = QStringLiteral("0");
            m_state.NextPrepStarted = 0;
            m_state.ItemKey = id;
            m_state.WebPlayMode = 0;
        } else {
            m_state.WebPlayMode = 1;
            m_state.ItemKey = QStringLiteral("0");
            // Otherwise view 5 opens the following episode's page, built side by side as in
            // EndOfEpisode: query "42-3-5-name" with v1 "5" gives "...-name-36".
            forwardTo(5, playPage(query + u'-' + v + QString::number(Number(v1) + 1)));
        }
        m_state.SourceKind = 1;
    }
    m_titleBar.npc_Click(9);
}

bool LinkRouter::Web4_BeforeNavigate(const QString &url)
{
    // History links clicked here are forwarded to view 3, which handles open and delete. After a
    // delete, this view reloads itself.
    if (url.startsWith(DeleteScheme)) {
        forwardTo(3, url);
        w.web.refresh(4);
        return true;
    }
    if (url.startsWith(OpenScheme)) {
        forwardTo(3, url);
        return true;
    }
    return false;
}

bool LinkRouter::Web5_BeforeNavigate(const QString &url)
{
    // Prefix tests come first, so a history link that also contains a playback marker is still
    // treated as a history link.
    if (url.startsWith(DeleteScheme)) {
        forwardTo(3, url);
        w.web.refresh(5);
        return true;
    }
    if (url.startsWith(OpenScheme)) {
        forwardTo(3, url);
        return true;
    }
    // Playback links go to view 1, whose routing starts them.
    if (url.contains(QStringLiteral("ozlavod://")) || url.contains(QStringLiteral("razeri://"))) {
        forwardTo(1, url);
        return true;
    }
    if (url.contains(QStringLiteral("ozlatv.htm"))) {
        forwardTo(2, url);
        return true;
    }
    return false;
}
