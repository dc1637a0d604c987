#pragma once
#include <QString>

// The main window's state shared by its controllers (playback, routing, layout, tabs).
struct MainState {
    int CurrentPosition = 0;      // seconds, of the latest status tick
    int ResumePosition = 0;       // seconds to seek to once playback runs
    int ResumeApplied = 0;        // the resume seek has been made for this play
    QString ItemKey = "0";        // history key: portal video id or local path; "0" none
    int SourceKind = 0;           // 1 network title, 2 local file
    QString EpisodeKey = "0";     // id-v-v1-title of the playing episode
    QString NextEpisodeLink;      // "0", "1", "3" or the next episode's link
    QString NextMediaUrl;         // "0", "1" or the next episode's media address
    int NextPrepStarted = 0;
    int EndHandled = 0;           // the end of the current media has been handled once
    int WebPlayMode = 0;          // 1 while the title plays inside Web2
    int CompactMode = 0;          // 1 in compact mode
    int PlaybackTab = 0;          // 1 while the playback tab is active
    QString QvodFolder;
    int StallTicks = 0;
    int PortalErrorShown = 0;
    QString InstallationId;      // User/Name, read when the window loads
    QString MenuLink;            // the history link the task-list menu was opened on
};
