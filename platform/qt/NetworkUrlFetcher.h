#pragma once
#include "platform/UrlFetcher.h"

#include <QNetworkAccessManager>

// Blocking GET through Qt Network: events keep running while it waits, and it gives up
// after the timeout, so a dead portal never freezes the window for long.
class NetworkUrlFetcher : public UrlFetcher
{
public:
    explicit NetworkUrlFetcher(int timeoutMs = 10000) : m_timeoutMs(timeoutMs) {}
    QString fetchText(const QString &url) override;

private:
    QNetworkAccessManager m_network;
    int m_timeoutMs;
};
