#pragma once
#include "platform/UrlFetcher.h"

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

    explicit NetworkUrlFetcher(int timeoutMs = 10000) : m_timeoutMs(timeoutMs) {}
    QString fetchText(const QString &url) override;

private:
    int m_timeoutMs;
};
