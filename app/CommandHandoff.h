#pragma once
#include <QObject>
#include <QString>

class MediaStart;
class ShellLayout;
class TitleBar;
class TransportBar;
class QTimer;
struct MainState;
struct MainWidgets;

// Command lines given to the client: a media file or player address is played, a
// "zorb://" portal link opens its play page. A later copy's command line arrives here too.
class CommandHandoff : public QObject
{
    Q_OBJECT
public:
    CommandHandoff(MainWidgets &w, MainState &state, ShellLayout &layout, TitleBar &titleBar, TransportBar &transport,
                   MediaStart &start, QTimer &deferredStep, QObject *parent = nullptr);

    // Plays what a command line names.
    void l_com(const QString &commandText);
    // A later copy handed over its command line: bring the window forward and play it.
    void LinkExecute(const QString &commandText);

private:
    MainWidgets &w;
    MainState &m_state;
    ShellLayout &m_layout;
    TitleBar &m_titleBar;
    TransportBar &m_transport;
    MediaStart &m_start;
    QTimer &m_deferredStep;
};
