#pragma once
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/InstanceLink.h"
#include "platform/PowerControl.h"
#include "platform/ProcessControl.h"
#include "platform/ProtocolRegistrar.h"
#include "platform/Tray.h"
#include "platform/UrlFetcher.h"

#include <QHash>
#include <QStringList>
#include <functional>

// Message boxes answered by the test; every box shown is recorded as "title|text".
class FakeDialogs : public Dialogs
{
public:
    bool askYesNo(const QString &title, const QString &text) override;
    void tell(const QString &title, const QString &text) override { shown << title + '|' + text; }
    QString chooseOpenFile(const QString &title, const QString &filter, const QString &folder) override;
    QString chooseFolder(const QString &title, const QString &folder) override;

    QStringList shown;
    QList<bool> answers;       // answers to the next questions, in order; No when none is left
    QString fileToChoose;      // what the open-file dialog returns
    QString folderToChoose;    // what the folder dialog returns
    QString lastFilter;
    QString lastFolder;        // the folder the open-file dialog was to show first
};

// Answers fetches from a table (or a function); records every address asked.
class FakeUrlFetcher : public UrlFetcher
{
public:
    QString fetchText(const QString &url) override;
    // Answers at once, or keeps the answer back while holdAnswers is set.
    void fetchTextLater(const QString &url, QObject *receiver, std::function<void(const QString &)> done) override;
    void send(const QString &url) override { sent << url; }
    // Hands over the answers kept back.
    void releaseAnswers();

    bool holdAnswers = false;
    QList<std::function<void()>> heldAnswers;
    QHash<QString, QString> replies;
    std::function<QString(const QString &)> answer;
    QStringList requested;
    QStringList sent;
};

class FakeDesktop : public Desktop
{
public:
    bool openUrl(const QString &url) override { urls << url; return true; }
    bool openFolder(const QString &path) override { folders << path; return true; }

    QStringList urls;
    QStringList folders;
};

class FakeProtocolRegistrar : public ProtocolRegistrar
{
public:
    void registerUrlProtocol() override { ++registrations; }
    int registrations = 0;
};

// A process table the test fills.
class FakeProcessControl : public ProcessControl
{
public:
    QList<qint64> findProcessByName(const QString &name) override;
    int killProcessByName(const QString &name) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;

    QHash<qint64, QString> running;   // pid → program name
    QStringList killed;
    QStringList started;              // program followed by its arguments, joined by " "
};

// Balloons recorded as "title|text"; the icon's state kept for the test, which clicks it with click().
class FakeTray : public Tray
{
    Q_OBJECT
public:
    void addTrayIcon(QMenu *menu, const QString &tooltip) override
    {
        this->menu = menu;
        this->tooltip = tooltip;
        shown = true;
    }
    void removeTrayIcon() override { shown = false; }
    void showBalloon(const QString &title, const QString &text) override { balloons << title + '|' + text; }
    // The user clicks the icon.
    void click() { emit clicked(); }

    QStringList balloons;
    QMenu *menu = nullptr;
    QString tooltip;
    bool shown = false;
};

// Never powers anything off: counts the requests and answers as told.
class FakePowerControl : public PowerControl
{
public:
    bool powerOff(QString *whyNot) override
    {
        ++requests;
        if (!allowed && whyNot)
            *whyNot = refusal;
        return allowed;
    }
    int requests = 0;
    bool allowed = true;
    QString refusal = QStringLiteral("not allowed");
};

// Copies of the client as the test says: first or not; command lines sent are recorded,
// and a test delivers one to the running copy with deliver().
class FakeInstanceLink : public InstanceLink
{
    Q_OBJECT
public:
    bool claimFirstCopy() override { return first; }
    bool sendToFirstCopy(const QString &commandLine) override
    {
        sent << commandLine;
        return delivered;
    }
    // A later copy's command line arrives.
    void deliver(const QString &commandLine) { emit executeRequested(commandLine); }

    bool first = true;
    bool delivered = true;
    QStringList sent;
};
