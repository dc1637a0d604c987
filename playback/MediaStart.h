#pragma once
#include <QString>

class HistoryStore;
class ShellLayout;
class TitleBar;
class TransportBar;
struct MainState;
struct MainWidgets;

// What every start of a media does: the old item's position goes to the history, the
// player loads and plays the new one, its title shows, and the playback state is reset.
class MediaStart
{
public:
    MediaStart(MainWidgets &w, MainState &state, HistoryStore &history, ShellLayout &layout, TitleBar &titleBar,
               TransportBar &transport);

    // Stops the current item, then loads and plays `url` under `title`; false when it is
    // not played: a malformed "qvod://" address, or any address the player refuses (the
    // status strip says why, under the title asked for).
    bool play(const QString &url, const QString &title);
    // Plays a local file or address from `resumePosition` (recorded in the local history with
    // that position when `record` is set and it is played) and shows the player; false, with
    // nothing shown or recorded, when the player refuses it.
    bool playLocalFile(const QString &path, int resumePosition, bool record);
    // Plays a local file the user picked, from where it last stopped, and records it.
    bool openLocalFile(const QString &path);
    // Shows that the media asked for under `title` does not play, and why, in place of
    // what played before.
    void refuse(const QString &title, const QString &reason);
    // The file name part of a path ("" when it has no folder separator).
    static QString FileTitle(const QString &path);

private:
    // Shows the title in the transport bar, and in the compact title strip in compact mode.
    void showTitle(const QString &title);

    MainWidgets &w;
    MainState &m_state;
    HistoryStore &m_history;
    ShellLayout &m_layout;
    TitleBar &m_titleBar;
    TransportBar &m_transport;
};
