#pragma once
#include <QString>
#include <functional>

class QObject;

// Fetches a page as text, giving up after a timeout. Any failure gives "".
class UrlFetcher
{
public:
    virtual ~UrlFetcher() = default;
    // The body of a GET on url, or "" on any failure; the window waits for it.
    virtual QString fetchText(const QString &url) = 0;
    // GETs url while the window goes on, then hands the body ("" on any failure) to `done`
    // on the window's thread, unless `receiver` is gone by then.
    virtual void fetchTextLater(const QString &url, QObject *receiver, std::function<void(const QString &)> done) = 0;
    // Sends a GET on url whose answer nobody reads, and returns at once.
    virtual void send(const QString &url) = 0;
};
