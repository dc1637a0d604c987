#pragma once
#include "Moments.h"

#include <QJsonValue>
#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

// Debian's mpv as the player's peer: the OpenGL video output in a window of the given
// size, no sound device, driven through its JSON IPC socket.
class MpvPeer
{
public:
    // With `windowFirst` mpv opens its window and video output at its start, else with the
    // first media it plays.
    MpvPeer(int width, int height, bool windowFirst = true);
    ~MpvPeer();

    bool ready() const { return m_ipc.state() == QLocalSocket::ConnectedState; }
    qint64 pid() const { return m_process.processId(); }
    // Sends a command (e.g. {"loadfile", path}) and returns the moment it was sent.
    double send(const QJsonArray &command);
    // The value of a property, asked and waited for; null when mpv did not answer.
    QJsonValue property(const QString &name);
    // Its events so far ("playback-restart", "end-file", ..., and "<name>=<value>" of the
    // properties it was asked to observe), each at the moment it arrived.
    const Moments &moments() const { return m_moments; }

private:
    void readIpc();

    QTemporaryDir m_folder;
    QProcess m_process;
    QLocalSocket m_ipc;
    Moments m_moments;
    QMap<int, QJsonValue> m_answers;
    int m_nextRequest = 1;
};
