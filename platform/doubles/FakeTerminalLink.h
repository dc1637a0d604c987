#pragma once
#include "platform/TerminalLink.h"

#include <QHash>
#include <QStringList>
#include <functional>

// A terminal the test runs by hand: running or not (or stopped), a status per address, the
// files it holds; questions asked later are answered at once; every request it answered is recorded ("add:<address>:play", "remove:<address>:delete", ...).
class FakeTerminalLink : public TerminalLink
{
public:
    QString socketPath() const override { return QStringLiteral("/fake/zorbidud-terminal"); }
    void pingLater(QObject *receiver, std::function<void(TerminalReach)> done) override;
    void addLater(const QString &address, bool preload, QObject *receiver,
                  std::function<void(const TerminalStream &)> done) override;
    // Answers as status() does; the player's report goes to `heldReports`.
    void statusLater(const QString &address, double heldSeconds, QObject *receiver,
                     std::function<void(const TerminalStatus &)> done) override;
    // The answer to an add, recorded as a request.
    TerminalStream add(const QString &address, bool preload);
    TerminalStatus status(const QString &address) override;
    bool remove(const QString &address, bool deleteFile) override;
    QList<TerminalFile> files(bool *answered = nullptr) override;
    void filesLater(QObject *receiver, std::function<void(const QList<TerminalFile> &, bool answered)> done) override;
    // Takes the controls while running (recorded as "configure:<down>:<up>:<seed>:<folder>").
    void configureLater(const TerminalControls &controls, QObject *receiver,
                        std::function<void(const QString &error)> done) override;
    bool quit() override;

    bool running = true;
    bool silent = false;                       // stopped: it takes questions and answers none
    int pings = 0;
    QHash<QString, TerminalStatus> statuses;   // by address; an unknown address reads as metadata pending
    QList<TerminalFile> held;
    TerminalControls controls;                 // as the last configure set them
    QHash<QString, QString> refusals;          // address → the reason the terminal gives for not adding it
    QStringList requests;
    QList<double> heldReports;                 // what the player said it holds, in each status asked later
    std::function<void(const QString &address)> removing;  // runs as a remove request arrives
    int streamsGiven = 0;                      // each add answers a new stream address, as a restarted terminal does
    QString stream;                            // when set, the stream address every add answers
    QString filePath = QStringLiteral("/fake/downloads/file");  // where the terminal says it keeps the media
};
