/*
 * Filters the player's video widget for right clicks. While a media is loaded, each click builds a
 * new menu from the player's current tracks and pops it up at the pointer; the menu deletes itself
 * on close. Subtitles, together with "off", share one exclusive group and audio tracks another.
 * Every entry calls selectTrack with a copy of its track. The last entry lets the user pick a
 * subtitle file through Dialogs.
 */
#include "playback/TrackMenu.h"

#include "platform/Dialogs.h"
#include "platform/PlayerControl.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

namespace {

// "国语 [chi]", "[eng]", "轨道 2", with "(外挂)" for a subtitle file.
QString trackLabel(const MediaTrack &track)
{
    // Examples: a title of "国语" with language "chi" gives "国语 [chi]"; no title with "eng" gives
    // "[eng]"; neither, with id 2, gives "轨道 2".
    QString label = track.title.isEmpty() && track.language.isEmpty() ? TrackMenu::tr("轨道 %1").arg(track.id) : track.title;
    if (!track.language.isEmpty())
        label += (label.isEmpty() ? QString() : QStringLiteral(" ")) + u'[' + track.language + u']';
    if (track.external)
        label += TrackMenu::tr(" (外挂)");
    return label;
}

QAction *addChoice(QMenu *menu, QActionGroup *group, const QString &label, bool checked)
{
    QAction *action = menu->addAction(label);
    action->setCheckable(true);
    action->setChecked(checked);
    // A QActionGroup is exclusive by default, so checking one entry unchecks the rest of its
    // group.
    group->addAction(action);
    return action;
}

}  // namespace

QString TrackMenu::SubtitlesTitle()
{
    return tr("字幕");
}

QString TrackMenu::SubtitlesOff()
{
    return tr("关闭字幕");
}

QString TrackMenu::AudioTitle()
{
    return tr("音轨");
}

QString TrackMenu::LoadSubtitle()
{
    return tr("加载字幕…");
}

QString TrackMenu::LoadSubtitleFilter()
{
    return tr("字幕文件|*.srt;*.ass;*.ssa;*.vtt|所有文件|*.*");
}

TrackMenu::TrackMenu(PlayerControl &player, Dialogs &dialogs, QObject *parent)
    : QObject(parent), m_player(player), m_dialogs(dialogs)
{
    // A player without a video widget gets no filter, and the menu never opens.
    if (QWidget *video = m_player.widget())
        video->installEventFilter(this);
}

QMenu *TrackMenu::build(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const QList<MediaTrack> tracks = m_player.tracks();

    QMenu *subtitles = menu->addMenu(SubtitlesTitle());
    auto *subtitleGroup = new QActionGroup(subtitles);
    bool anySubtitleShown = false;
    for (const MediaTrack &track : tracks)
        anySubtitleShown |= track.kind == MediaTrack::Subtitle && track.selected;
    // "Off" is checked only when no subtitle track is selected, and choosing it selects subtitle
    // id 0.
    connect(addChoice(subtitles, subtitleGroup, SubtitlesOff(), !anySubtitleShown), &QAction::triggered, this,
            [this] { m_player.selectTrack(MediaTrack::Subtitle, 0); });

    QMenu *audio = menu->addMenu(AudioTitle());
    auto *audioGroup = new QActionGroup(audio);
    for (const MediaTrack &track : tracks) {
        const bool isAudio = track.kind == MediaTrack::Audio;
        // Any track whose kind is not Audio goes into the subtitle submenu and its group.
        QAction *action = addChoice(isAudio ? audio : subtitles, isAudio ? audioGroup : subtitleGroup,
                                    trackLabel(track), track.selected);
        // The track is captured by value because the tracks list ends with build.
        connect(action, &QAction::triggered, this, [this, track] { m_player.selectTrack(track.kind, track.id); });
    }
    // With no audio tracks the submenu shows but cannot be opened.
    audio->setEnabled(!audio->isEmpty());

    menu->addSeparator();
    connect(menu->addAction(LoadSubtitle()), &QAction::triggered, this, &TrackMenu::loadSubtitle);
    return menu;
}

void TrackMenu::loadSubtitle()
{
    // Subtitles lie beside their film, mostly.
    const QString media = m_player.mediaUrl();
    // Only a URL starting with '/' counts as a local file; any other URL gives the dialog no
    // starting folder.
    const QString folder = media.startsWith(u'/') ? QFileInfo(media).absolutePath() : QString();
    const QString path = m_dialogs.chooseOpenFile(LoadSubtitle(), LoadSubtitleFilter(), folder);
    if (!path.isEmpty())
        m_player.addSubtitleFile(path);
}

bool TrackMenu::eventFilter(QObject *target, QEvent *event)
{
    // Returning false passes every other event, and right clicks with no media, on to the widget.
    if (event->type() != QEvent::ContextMenu || m_player.mediaUrl().isEmpty())
        return false;
    auto *request = static_cast<QContextMenuEvent *>(event);
    QMenu *menu = build(qobject_cast<QWidget *>(target));
    // The action groups are children of the submenus, so deleting the menu on close frees them
    // too.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(request->globalPos());
    return true;
}
