#pragma once
#include "core/http/HttpMessage.h"
#include "site/AccountStore.h"
#include "site/Catalogue.h"
#include "site/MediaFiles.h"
#include "site/TestControl.h"
#include "site/Tracker.h"

#include <QString>

// The demo video portal: routes each request to its page, service or media file,
// then lets the test control bend the answer.
class Portal
{
public:
    Portal(const QString &dataFolder, const QString &publishedVersion);

    // Opens the account database in the data folder. False with a reason on failure.
    bool open(QString *error);

    // Answers one request (the Host header has been checked already).
    HttpResponse handle(const HttpRequest &request);

    TestControl &control() { return m_control; }
    // Strict mode: an address in the form a URL library re-encodes the client's addresses
    // into ("%25u", "%7C", "%253A") finds no page (404), as on a portal that only knows the
    // addresses it published.
    void setStrict(bool strict) { m_strict = strict; }

    // How often the tracker asks viewers to announce (tests scale it down).
    void setTrackerInterval(int seconds) { m_tracker = Tracker(seconds); }

    // The header that carries the test control's token.
    static constexpr const char *AdminTokenHeader = "x-zorbidud-admin-token";
    // Serves the test control "/admin/..." to requests that carry `token` in AdminTokenHeader;
    // without it (the default) "/admin/..." is a page like any other that does not exist, so
    // that no web page a browser shows can steer the portal.
    void allowTestControl(const QByteArray &token) { m_adminToken = token; }

    // The seeder of the media, announcing to `trackerUrl`; tests stop and restart it over /admin/seeding.
    void setSeeder(class Seeder *seeder, const QString &trackerUrl);

private:
    HttpResponse route(const HttpRequest &request);
    // "/admin/...": test control over loopback.
    HttpResponse admin(const HttpRequest &request);
    // Reads the "qvod://" address that the media script wrote beside each clip ("<clip>.qvod").
    void loadPeerAddresses();

    QString m_dataFolder;
    QString m_startVersion;
    QString m_publishedVersion;
    Catalogue m_catalogue;
    MediaFiles m_media;
    AccountStore m_accounts;
    TestControl m_control;
    bool m_strict = false;
    Tracker m_tracker;
    class Seeder *m_seeder = nullptr;
    QString m_trackerUrl;
    QByteArray m_adminToken;
};
