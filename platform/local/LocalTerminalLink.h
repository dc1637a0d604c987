#pragma once
#include "platform/TerminalLink.h"

#include <QJsonObject>

// The terminal's control socket: one connection per request, each message a 4-byte
// big-endian length and a JSON object. Connecting waits at most 200 ms and an answer at
// most 1.5 s, so a dead or stuck terminal never holds the window for long; the questions
// asked later hold it not at all.
class LocalTerminalLink : public TerminalLink
{
public:
    // $ZORBIDUD_TERMINAL_SOCKET when set, else the terminal's socket in the user's runtime folder.
    static QString defaultSocketPath();

    explicit LocalTerminalLink(const QString &socketPath = defaultSocketPath());

    QString socketPath() const override { return m_socketPath; }
    void pingLater(QObject *receiver, std::function<void(TerminalReach)> done) override;
    void addLater(const QString &address, bool preload, QObject *receiver,
                  std::function<void(const TerminalStream &)> done) override;
    void statusLater(const QString &address, double heldSeconds, QObject *receiver,
                     std::function<void(const TerminalStatus &)> done) override;
    TerminalStatus status(const QString &address) override;
    bool remove(const QString &address, bool deleteFile) override;
    QList<TerminalFile> files(bool *answered = nullptr) override;
    void filesLater(QObject *receiver, std::function<void(const QList<TerminalFile> &, bool answered)> done) override;
    void configureLater(const TerminalControls &controls, QObject *receiver,
                        std::function<void(const QString &error)> done) override;
    // Asks the terminal to end; one that does not take the request gets SIGTERM.
    bool quit() override;

private:
    // Sends one request and waits for its answer; empty when none came.
    QJsonObject request(const QJsonObject &message);
    // Sends one request without waiting; `done` gets the answer ({} when none came) and how
    // the terminal met the request.
    void requestLater(const QJsonObject &message, QObject *receiver,
                      std::function<void(const QJsonObject &, TerminalReach)> done) const;
    // Asks for the pages of "files" from `from` on, one after the other, adding them to `got`.
    void filesPageLater(int from, QList<TerminalFile> got, QObject *receiver,
                        std::function<void(const QList<TerminalFile> &, bool answered)> done) const;
    // The process of the terminal that holds the terminal's lock; 0 when none does.
    qint64 lockHolder() const;
    // True when the answer says "ok".
    static bool succeeded(const QJsonObject &answer);

    QString m_socketPath;
};
