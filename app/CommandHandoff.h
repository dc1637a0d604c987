#pragma once
#include <QObject>
#include <QString>
#include <functional>

class HistoryStore;
class MediaStart;
class ShellLayout;
class TitleBar;
class TransportBar;
class QTimer;
struct MainState;
struct MainWidgets;

// Command lines given to the client: media files or player addresses are played, a
// "zorb://" portal link opens its play page. A later copy's command line arrives here too.
class CommandHandoff : public QObject
{
    Q_OBJECT
public:
    // `notice` shows a short text in the player's status strip.
    CommandHandoff(MainWidgets &w, MainState &state, HistoryStore &history, ShellLayout &layout, TitleBar &titleBar,
                   TransportBar &transport, MediaStart &start, QTimer &deferredStep,
                   std::function<void(const QString &)> notice, QObject *parent = nullptr);

    // Plays what a command line names: the first of several media, the others go to the
    // local list; a file opened before resumes where it stopped. `workingFolder` is where
    // the command was given, for relative paths. `handedOver`: a later copy's command, for
    // which what plays now stops (and compact mode ends) only when something else will play.
    void l_com(const QString &commandText, const QString &workingFolder = QString(), bool handedOver = false);
    // A later copy handed over its message (HandOffMessage): bring the window forward and play it.
    void LinkExecute(const QString &message);

private:
    void leaveCompactMode();

    MainWidgets &w;
    MainState &m_state;
    HistoryStore &m_history;
    ShellLayout &m_layout;
    TitleBar &m_titleBar;
    TransportBar &m_transport;
    MediaStart &m_start;
    QTimer &m_deferredStep;
    std::function<void(const QString &)> m_notice;
};
