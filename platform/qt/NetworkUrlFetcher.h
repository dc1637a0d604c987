#pragma once
#include "platform/UrlFetcher.h"

#include <QThreadPool>
#include <functional>
#include <memory>

// Blocking GET of the portal's text services. An http address goes out exactly as written
// (Qt Network would send "%u5927" as "%25u5927" and "|" as "%7C"); an https one goes
// through Qt Network. The request runs on a thread of its own while the window's thread
// waits for it, so nothing of the client (a later copy's command line, a timer, a click)
// runs in between; what arrives meanwhile is handled once the fetch is over. It gives up
// after the timeout, so a dead portal never holds the window for long, and a reply longer
// than the size cap counts as failed.
class NetworkUrlFetcher : public UrlFetcher
{
public:
    // The longest reply body taken, in bytes; the portal's answers are a few hundred.
    static constexpr qint64 MaxReplyBytes = 64 * 1024;

    // How long a request that only goes out may take; the program waits for it when it ends.
    static constexpr int SendTimeoutMs = 3000;
    // Answers waited for at the same time; the program waits for them when it ends.
    static constexpr int MaxFetchesAtOnce = 2;

    explicit NetworkUrlFetcher(int timeoutMs = 10000);
    ~NetworkUrlFetcher() override;
    QString fetchText(const QString &url) override;
    // Runs the GET on a thread of its own; at most MaxFetchesAtOnce run together.
    void fetchTextLater(const QString &url, QObject *receiver, std::function<void(const QString &)> done) override;
    // Sends the GET on a thread of its own, the address exactly as written for http.
    void send(const QString &url) override;

private:
    // One GET of url as a call that runs it; empty for an address that is not http(s).
    static std::function<QString()> fetchOnce(const QString &url, int timeoutMs);

    int m_timeoutMs;
    std::unique_ptr<QThreadPool> m_sending;
    std::unique_ptr<QThreadPool> m_fetching;
};
