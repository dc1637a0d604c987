/*
 * Reads and switches libmpv's audio and subtitle tracks through the "track-list", "aid" and "sid"
 * properties, and keeps each media's choices in m_choices under the caller's media name. select
 * and addSubtitleFile record a choice only after libmpv has accepted it. openingOptions turns that
 * record into options for the next opening, and restoreSubtitleFiles loads the user's subtitle
 * files again once the media has opened. The local helpers read one key of an mpv node map and
 * give an empty string, false or 0 when the key is missing or holds another format.
 */
#include "platform/mpv/MpvTracks.h"
#include "platform/mpv/MpvLibrary.h"

#include <QFileInfo>

namespace {

// Searches the map's keys in order and gives nullptr for a node that is not a map or has no such
// key.
const mpv_node *member(const mpv_node &map, const char *key)
{
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i)
        if (qstrcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    return nullptr;
}

QString text(const mpv_node &map, const char *key)
{
    const mpv_node *value = member(map, key);
    return value && value->format == MPV_FORMAT_STRING ? QString::fromUtf8(value->u.string) : QString();
}

bool flag(const mpv_node &map, const char *key)
{
    const mpv_node *value = member(map, key);
    return value && value->format == MPV_FORMAT_FLAG && value->u.flag;
}

int number(const mpv_node &map, const char *key)
{
    const mpv_node *value = member(map, key);
    // The int64 value is narrowed to int.
    return value && value->format == MPV_FORMAT_INT64 ? int(value->u.int64) : 0;
}

const char *property(MediaTrack::Kind kind)
{
    // Any kind other than Audio maps to the subtitle property.
    return kind == MediaTrack::Audio ? "aid" : "sid";
}

}  // namespace

QList<MediaTrack> MpvTracks::list() const
{
    QList<MediaTrack> tracks;
    if (!m_mpv)
        return tracks;
    mpv_node all;
    // On failure nothing was filled in, so the early return has no node to free.
    if (Mpv().get_property(m_mpv, "track-list", MPV_FORMAT_NODE, &all) < 0)
        return tracks;
    if (all.format == MPV_FORMAT_NODE_ARRAY) {
        for (int i = 0; i < all.u.list->num; ++i) {
            const mpv_node &entry = all.u.list->values[i];
            const QString type = text(entry, "type");
            // Video and any other track types are skipped.
            if (type != QLatin1String("audio") && type != QLatin1String("sub"))
                continue;
            MediaTrack track;
            track.kind = type == QLatin1String("audio") ? MediaTrack::Audio : MediaTrack::Subtitle;
            track.id = number(entry, "id");
            track.title = text(entry, "title");
            track.language = text(entry, "lang");
            track.selected = flag(entry, "selected");
            track.external = flag(entry, "external");
            tracks << track;
        }
    }
    // Frees the tree libmpv allocated; every string it held has already been copied into a
    // QString.
    Mpv().free_node_contents(&all);
    return tracks;
}

void MpvTracks::select(const QString &media, MediaTrack::Kind kind, int id)
{
    // A subtitle id of 0 or below turns subtitles off ("no"), while an audio id is passed as it
    // is: audio 0 gives "0".
    const QByteArray value = kind == MediaTrack::Subtitle && id <= 0 ? QByteArray("no") : QByteArray::number(id);
    // Nothing is remembered without a core or when libmpv refuses the switch.
    if (!m_mpv || Mpv().set_property_string(m_mpv, property(kind), value.constData()) < 0)
        return;
    // operator[] creates an empty Choice the first time a media is chosen for.
    Choice &choice = m_choices[media];
    if (kind == MediaTrack::Audio) {
        choice.audio = QString::fromLatin1(value);
        return;
    }
    choice.subtitle = QString::fromLatin1(value);
    // Cleared so that choosing an embedded track or "no" forgets an earlier file; it is set again
    // below only when the id belongs to a file the user loaded.
    choice.subtitleFile.clear();
    // A user's subtitle file gets a new number when the media opens again: keep its name.
    mpv_node all;
    if (id > 0 && Mpv().get_property(m_mpv, "track-list", MPV_FORMAT_NODE, &all) >= 0) {
        if (all.format == MPV_FORMAT_NODE_ARRAY)
            for (int i = 0; i < all.u.list->num; ++i) {
                const mpv_node &entry = all.u.list->values[i];
                const QString file = text(entry, "external-filename");
                if (text(entry, "type") == QLatin1String("sub") && number(entry, "id") == id
                    && choice.subtitleFiles.contains(file))
                    choice.subtitleFile = file;
            }
        Mpv().free_node_contents(&all);
    }
}

bool MpvTracks::loadSubtitleFile(const QString &path)
{
    // The "select" flag makes libmpv show the new track at once.
    const QByteArray file = path.toUtf8();
    const char *args[] = {"sub-add", file.constData(), "select", nullptr};
    return m_mpv && Mpv().command(m_mpv, args) >= 0;
}

bool MpvTracks::addSubtitleFile(const QString &media, const QString &path)
{
    const QFileInfo info(path);
    // The absolute path makes one file one entry, whatever the working directory. A file that
    // cannot be read or loaded leaves the record untouched.
    if (!info.isFile() || !info.isReadable() || !loadSubtitleFile(info.absoluteFilePath()))
        return false;
    Choice &choice = m_choices[media];
    if (!choice.subtitleFiles.contains(info.absoluteFilePath()))
        choice.subtitleFiles << info.absoluteFilePath();
    choice.subtitleFile = info.absoluteFilePath();
    // From now on the file, not a track number, stands for the subtitle choice.
    choice.subtitle.clear();
    return true;
}

QByteArray MpvTracks::openingOptions(const QString &media) const
{
    const auto found = m_choices.constFind(media);
    if (found == m_choices.constEnd())
        return QByteArray();
    QByteArrayList options;
    if (!found->audio.isEmpty())
        options << "aid=" + found->audio.toLatin1();
    // A chosen subtitle file is shown once it is loaded again, after the opening.
    if (!found->subtitle.isEmpty() && found->subtitleFile.isEmpty())
        options << "sid=" + found->subtitle.toLatin1();
    // Example: audio "2", subtitle "no" and no file give "aid=2,sid=no". A media with only a
    // chosen file gives an empty result.
    return options.join(',');
}

void MpvTracks::restoreSubtitleFiles(const QString &media)
{
    const auto found = m_choices.constFind(media);
    if (found == m_choices.constEnd())
        return;
    // Failures to load are ignored. Each load selects its track, so the order decides which file
    // shows.
    const Choice &choice = *found;
    for (const QString &file : choice.subtitleFiles)
        if (file != choice.subtitleFile)
            loadSubtitleFile(file);
    // The chosen file last, so that it is the one shown.
    if (!choice.subtitleFile.isEmpty())
        loadSubtitleFile(choice.subtitleFile);
}
