#pragma once
#include "core/addresses/QvodAddress.h"

#include <libtorrent/add_torrent_params.hpp>

#include <QList>
#include <QString>

#include <memory>

// The terminal's memory of the media it holds, across its restarts: one file per media in
// its state folder, "<info-hash>.resume", with libtorrent's resume data (the torrent's
// description, the pieces on disk) and the media's address and mode.
class ResumeStore
{
public:
    // A media as it was last saved.
    struct Saved {
        QvodAddress address;
        bool play = false;
        lt::add_torrent_params params;
    };

    // `folder` empty: nothing is kept.
    explicit ResumeStore(const QString &folder);

    bool isEnabled() const { return !m_folder.isEmpty(); }
    QString folder() const { return m_folder; }
    // Keeps a media's resume data (replacing what was kept; a crash leaves the old or the new).
    void save(const QvodAddress &address, bool play, const lt::add_torrent_params &params) const;
    // Forgets a media the terminal let go of.
    void forget(const QByteArray &infoHash) const;
    // Whether a media of this description can be kept across restarts whatever state its
    // pieces reach: its resume file would otherwise be too large to be taken back.
    static bool canKeep(const QvodAddress &address, const std::shared_ptr<const lt::torrent_info> &info);
    // Every media kept, each with the folder it was saved in; an unreadable or mismatched
    // file is left out and removed.
    QList<Saved> load() const;

private:
    static QByteArray encode(const QvodAddress &address, bool play, const lt::add_torrent_params &params);
    QString fileOf(const QByteArray &infoHash) const;

    QString m_folder;
};
