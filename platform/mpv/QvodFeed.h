#pragma once
#include "platform/mpv/PlayStateMapping.h"
#include "core/addresses/QvodAddress.h"
#include "platform/TerminalLink.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Feeds the player one "qvod://" media through the terminal: adds it for play, follows
// its download twice a second, and when the terminal stops answering (it died), asks for
// it and adds the media again once it is back, handing over the new stream address. The
// terminal is asked without waiting, one question at a time: a stopped terminal never
// holds the window.
class QvodFeed : public QObject
{
    Q_OBJECT
public:
    // How often the terminal is asked about the media, in milliseconds.
    static constexpr int PollMs = 500;

    QvodFeed(TerminalLink &link, const QvodAddress &address, QObject *parent);

    // Adds the media to the terminal now (and keeps trying while it does not answer).
    void start();

    PlaybackFacts::Download phase() const;
    int rateKBps() const { return m_attached ? m_status.rateKBps : 0; }
    int progressPermille() const { return m_attached ? m_status.progress : 0; }
    qint64 totalBytes() const { return m_address.size; }
    // What libmpv should open: the finished file itself, or the terminal's stream; "" while unknown.
    QString source() const;
    // The terminal's reason for refusing the media, or for giving it up; "" while it goes on.
    QString refusal() const;
    // True while the media, not yet whole, has had no peer to download from for a while
    // (since it was added, or since the last peer went); the terminal keeps looking.
    bool findsNoPeer() const;
    // How long without a peer counts as finding none (30 s; tests wait less).
    void setNoPeerWait(int ms) { m_noPeerWaitMs = ms; }
    // Where the feed learns how many seconds the player holds ahead of its play position
    // (negative: it cannot tell), to tell the terminal at each look.
    void setPlayerHeld(std::function<double()> heldSeconds) { m_playerHeld = std::move(heldSeconds); }
    // Asks the terminal now whether it still feeds the media (always true once it plays from
    // its file); when the terminal is gone, the media is attached again as soon as it answers.
    bool stillFed();

signals:
    // The media can be opened (again) from source(); `again` after the terminal came back.
    void sourceReady(bool again);
    // The terminal does not answer and is needed.
    void terminalNeeded();

private:
    void poll();
    void attach();
    void added(const TerminalStream &answer);
    // The terminal stopped answering: the media is asked for again once it is back.
    void lose();
    void takeStatus(const TerminalStatus &status);
    double heldSeconds() const;

    TerminalLink &m_link;
    QvodAddress m_address;
    QTimer m_poll;
    TerminalStatus m_status;
    QString m_stream;
    QString m_path;
    QString m_refusal;
    bool m_attached = false;
    bool m_lost = false;      // it was attached once and the terminal went away
    bool m_fromFile = false;  // complete when attached: played from the disk, the terminal no longer asked
    bool m_asking = false;    // a question to the terminal waits for its answer
    QElapsedTimer m_sincePeer; // since the media was added or last had a peer
    int m_noPeerWaitMs = 30000;
    std::function<double()> m_playerHeld;
};
