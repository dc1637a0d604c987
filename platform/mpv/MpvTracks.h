#pragma once
#include "platform/PlayerControl.h"

#include <QHash>
#include <QStringList>

struct mpv_handle;

// The audio and subtitle tracks of libmpv's current media, and the user's choice of them,
// kept per media for as long as the client runs and given back when the media opens again.
class MpvTracks
{
public:
    // Works on `mpv` from now on; until then there are no tracks to list or switch.
    void setCore(mpv_handle *mpv) { m_mpv = mpv; }

    // The tracks libmpv reports for the current media.
    QList<MediaTrack> list() const;
    // Switches the current media (`media`, as the caller named it) to a track and keeps the choice.
    void select(const QString &media, MediaTrack::Kind kind, int id);
    // Loads and shows a subtitle file for the current media and keeps it.
    bool addSubtitleFile(const QString &media, const QString &path);
    // The track choices made before for a media, as libmpv's options for its opening
    // ("aid=2,sid=no"), so that it opens with them instead of switching while it starts.
    QByteArray openingOptions(const QString &media) const;
    // Gives a media that has just opened the subtitle files the user loaded for it before.
    void restoreSubtitleFiles(const QString &media);

private:
    struct Choice {
        QString audio;            // libmpv's "aid" value, empty when never chosen
        QString subtitle;         // libmpv's "sid" value ("no" for off), empty when never chosen
        QStringList subtitleFiles; // loaded by the user, in order
        QString subtitleFile;     // the chosen subtitle when it is one of those files
    };
    bool loadSubtitleFile(const QString &path);

    mpv_handle *m_mpv = nullptr;
    QHash<QString, Choice> m_choices;
};
