#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The demo portal as a separate process on a free loopback port, for one test.
class PortalProcess
{
public:
    // Starts the portal with extra options (e.g. "--control", "h.asp=fail") on a free port,
    // or on `port`, over the generated clips or the data folder `data`; waits until it listens.
    explicit PortalProcess(const QStringList &options = {}, int port = 0, const QString &data = QString());
    ~PortalProcess();

    bool isReady() const { return !m_baseUrl.isEmpty(); }
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const { return m_baseUrl; }
    // The folder of the generated clips.
    static QString mediaFolder();
    // The first generated clip whose name ends with `suffix` (".mp4", ".webm"); "" when none.
    static QString firstClip(const QString &suffix);
    // Ends the portal (a dead portal for error paths).
    void stop();
    // The request targets the portal answered with this status so far, as they came over the wire.
    QStringList answered(int status) const;
    // The body of the test control request "admin/<what>" ("" on failure).
    QByteArray admin(const QString &what) const;

private:
    QTemporaryDir m_logFolder;
    QProcess m_process;
    QString m_baseUrl;
    QByteArray m_adminToken;
};

// A blocking GET for tests, with extra header lines ("name: value\r\n"); "" on failure.
QByteArray FetchForTest(const QString &url, const QList<QPair<QByteArray, QByteArray>> &headers = {});
