#pragma once
#include "Moments.h"

#include <QProcess>
#include <QTemporaryDir>

// The real client program in a fresh application folder against the demo portal, on the
// benchmark's own session bus, its DevTools port open and its player event log on.
class ClientUnderTest
{
public:
    ClientUnderTest(const QString &portalUrl, const QString &busAddress, const QStringList &arguments = {});
    ~ClientUnderTest();

    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    // Monotonic and wall-clock (ms since the epoch) times of its start.
    double startedAt() const { return m_startedAt; }
    double startedAtEpochMs() const { return m_startedAtEpochMs; }
    int devToolsPort() const { return m_devToolsPort; }
    // Its application folder.
    QString home() const { return m_home.path(); }
    // The player's moments so far ("loading", "playing", "end" with their media).
    const Moments &moments() const { return m_moments; }
    // Its environment, for a later copy that hands its command line over to it.
    QStringList environment() const { return m_process.processEnvironment().toStringList(); }
    // Pauses playback through its desktop media controls; false when they did not answer.
    bool pauseFromDesktop();
    // What it printed lately (for a failure's message).
    QByteArray lastOutput() const { return m_output.right(1500); }

private:
    void readOutput();

    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    QString m_busAddress;
    QProcess m_process;
    Moments m_moments;
    QByteArray m_output;
    QByteArray m_partialLine;
    double m_startedAt = 0;
    double m_startedAtEpochMs = 0;
    int m_devToolsPort = 0;
};
