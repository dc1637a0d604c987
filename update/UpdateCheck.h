#pragma once
#include <QObject>
#include <QString>
#include <functional>

class Desktop;
class Dialogs;
class ProcessControl;
class QTimer;
class UrlFetcher;

// The update check: a moment after start the portal's version notice is read, and when a
// newer version is published the user may upgrade (the updater starts, the client quits).
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    // `folder` is the application folder (where the updater lies); `installedVersion` is
    // Ver/Name as the window read it; `quit` is the client's orderly quit.
    UpdateCheck(QTimer &timer5, UrlFetcher &fetcher, Dialogs &dialogs, Desktop &desktop, ProcessControl &processes,
                const QString &folder, const QString &installedVersion, std::function<void()> quit,
                QObject *parent = nullptr);

    // The check six seconds after start (first tick of Timer5).
    void Timer5_Timer();
    // "升级检测": asks again with the version found at start, or says this one is the newest.
    void shengji();

    QString publishedVersion() const { return m_published; }
    // The updater program in the application folder.
    QString updaterPath() const;

private:
    bool askAndUpgrade(const QString &title, const QString &fallbackPage);

    QTimer &m_timer5;
    UrlFetcher &m_fetcher;
    Dialogs &m_dialogs;
    Desktop &m_desktop;
    ProcessControl &m_processes;
    QString m_folder;
    QString m_installed;
    std::function<void()> m_quit;
    QString m_published;
};
