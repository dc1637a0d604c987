#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The terminal program run for one test: its own download folder, state folder and control
// socket, peers on loopback only, no DHT, LSD or peer exchange.
class TerminalProcess
{
public:
    TerminalProcess(const QString &tracker, const QStringList &extra = {});
    ~TerminalProcess();

    // Starts the program (again, over the same folders, once it ended); true once it is ready.
    bool start();
    // True once it printed its ready line.
    bool isReady() const { return m_ready; }
    // Sends one request over the control socket and waits for the answer ({} on failure).
    QJsonObject call(const QJsonObject &request) const;
    QJsonObject add(const QString &address, const QString &mode = QStringLiteral("play")) const;
    QJsonObject status(const QString &address) const;
    // Waits until the media's status has this state; false after `timeoutMs`.
    bool waitForState(const QString &address, const QString &state, int timeoutMs = 15000) const;
    // Files of the download folder (hidden ones included).
    QStringList folderFiles() const;

    QString downloadDir() const { return m_folder.filePath(QStringLiteral("downloads")); }
    QString socketPath() const { return m_folder.filePath(QStringLiteral("control.sock")); }
    QString stateDir() const { return m_folder.filePath(QStringLiteral("state")); }
    QStringList arguments() const { return m_arguments; }
    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_folder;
    QStringList m_arguments;
    QProcess m_process;
    bool m_ready = false;
};

// The demo portal on a free port over a data folder of its own, whose media are random
// bytes with their torrents and "qvod://" addresses made by the terminal program.
class SeededPortal
{
public:
    // `clips`: file name -> size in bytes; `options`: extra portal options.
    SeededPortal(const QList<QPair<QString, int>> &clips, const QStringList &options = {});
    ~SeededPortal();

    bool isReady() const { return !m_baseUrl.isEmpty(); }
    QString baseUrl() const { return m_baseUrl; }
    QString trackerUrl() const { return m_baseUrl + QStringLiteral("announce"); }
    QString mediaPath(const QString &clip) const;
    QByteArray bytes(const QString &clip) const;
    // The clip's address as the media script wrote it.
    QString address(const QString &clip) const;
    // Waits until the portal's own seeder announced every clip.
    bool waitForSeeder(int timeoutMs = 10000) const;
    // GET of a portal address ("" on failure); "admin/..." carries the test control's token.
    QByteArray get(const QString &path) const;

private:
    QTemporaryDir m_data;
    QProcess m_process;
    QString m_baseUrl;
    QByteArray m_adminToken;
    QStringList m_clips;
};

// An HTTP exchange on loopback with the raw request head the test wants.
struct RawReply {
    int status = 0;
    QByteArray head;
    QByteArray body;
};
RawReply RawGet(const QString &url, const QByteArray &extraHeaders = {}, const QByteArray &host = {});
