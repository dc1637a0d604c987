#pragma once
#include <QString>

// Fetches a page as text and waits for it, keeping the window responsive and giving up
// after a timeout. Any failure gives "".
class UrlFetcher
{
public:
    virtual ~UrlFetcher() = default;
    // The body of a GET on url, or "" on any failure.
    virtual QString fetchText(const QString &url) = 0;
    // Sends a GET on url whose answer nobody reads, and returns at once.
    virtual void send(const QString &url) = 0;
};
