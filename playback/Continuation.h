#pragma once
#include "playback/NextEpisode.h"

#include <QObject>
#include <QString>
#include <functional>

class PowerControl;
class UrlFetcher;
struct MainState;
struct MainWidgets;

// The next episode and the end of playback: asks the portal for the episode after the
// playing one, retries when that fails, and when a media ends either hands over to the
// next episode or switches the computer off when the user armed it.
class Continuation : public QObject
{
    Q_OBJECT
public:
    Continuation(MainWidgets &w, MainState &state, UrlFetcher &fetcher, PowerControl &power,
                 const QString &settingsPath, QObject *parent = nullptr);

    // Shows a balloon notice (the status monitor's).
    void setBalloon(std::function<void(const QString &)> balloon) { m_balloon = std::move(balloon); }

    // Asks the portal for the next episode of the playing one, unless it is still answering.
    void NextEpisodeLookup();
    // Two seconds after the end was first seen: hand over to the next episode, or power off.
    void Timer2_Timer();
    // Every minute after a failed lookup: the third tick looks up again.
    void Timer4_Timer();
    // Drops the end and the next-episode retry still pending for the item that played,
    // so that they never act on the next one (run by every stop, hence by every start).
    void ForgetPendingWork();
    // Switches the computer off; says so in a balloon when the system does not allow it.
    void Shutdown(bool force);

    int retryTicks() const { return m_retryTicks; }

private:
    void takeNextEpisode(const NextEpisode::Result &result);

    MainWidgets &w;
    MainState &m_state;
    UrlFetcher &m_fetcher;
    PowerControl &m_power;
    QString m_settingsPath;
    std::function<void(const QString &)> m_balloon;
    int m_retryTicks = 0;
    bool m_lookupPending = false;
};
