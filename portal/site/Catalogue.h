#pragma once
#include <QList>
#include <QString>
#include <functional>

// One episode of a source: its name as the play page shows it and the clip that plays it.
struct Episode
{
    QString name;                   // e.g. "第01集"
    QString clip;                   // file name in the media folder
    QString peerAddress;            // its "qvod://" address once the media were made, else empty
};

// One way to watch a title: kind "qvod" plays in the client's own player,
// any other kind ("html5") plays in the portal's web-player page.
struct Source
{
    QString kind;
    QString label;
    QList<Episode> episodes;
    bool peerToPeer = false;        // kind "qvod" offered as "qvod://" addresses (seeded by the portal)
};

// A series or a single film of the catalogue.
struct Title
{
    int id = 0;
    QString name;
    QString genre;
    QString year;
    QString blurb;
    bool airing = false;            // still being broadcast: only `released` episodes are out
    int released = 0;               // for an airing series, how many episodes are out
    QList<Source> sources;

    int plannedEpisodes() const { return sources.isEmpty() ? 0 : int(sources.first().episodes.size()); }
    int availableEpisodes() const { return airing ? qMin(released, plannedEpisodes()) : plannedEpisodes(); }
};

// A live-TV channel: a clip played in a loop.
struct Channel
{
    int number = 0;
    QString name;
    QString clip;
};

// A piece of the music page.
struct Tone
{
    QString name;
    QString clip;
    int hertz = 440;
};

// A clip that the set-up script must generate: what it shows and how long it runs.
struct ClipPlan
{
    QString file;
    QString caption;                // first line drawn on the picture (the title)
    QString subcaption;             // second line (the episode)
    int hertz = 440;                // the tone it plays
};

// The demo catalogue: a few series, two films, one live channel and some music.
class Catalogue
{
public:
    Catalogue();

    const QList<Title> &titles() const { return m_titles; }
    const QList<Channel> &channels() const { return m_channels; }
    const QList<Tone> &tones() const { return m_tones; }

    // The title with this id, or null.
    const Title *title(int id) const;
    const Channel *channel(int number) const;

    // Puts out the next episode of an airing series; returns how many are out now (-1: no such airing series).
    int releaseNext(int id);

    // Every clip the pages refer to, for the media script.
    QList<ClipPlan> clipPlans() const;

    // Gives the episodes of peer-to-peer sources their "qvod://" addresses, read by `addressOf(clip)`.
    void setPeerAddresses(const std::function<QString(const QString &clip)> &addressOf);

private:
    QList<Title> m_titles;
    QList<Channel> m_channels;
    QList<Tone> m_tones;
};
