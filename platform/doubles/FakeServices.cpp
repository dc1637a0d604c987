/*
 * Test doubles for the dialog, URL fetching and process services. Each one records the calls it
 * gets in public lists and answers from fields the test fills beforehand. FakeUrlFetcher's
 * deferred fetch works out its text at once, but it can hold the callback until releaseAnswers(),
 * so a test chooses when the answer lands.
 */
#include "platform/doubles/FakeServices.h"

#include <QPointer>
#include <utility>

bool FakeDialogs::askYesNo(const QString &title, const QString &text)
{
    shown << title + '|' + text;
    // Each answer is used once; after the list runs out, every question reads as No.
    return answers.isEmpty() ? false : answers.takeFirst();
}

QString FakeDialogs::chooseOpenFile(const QString &title, const QString &filter, const QString &folder)
{
    shown << title + "|<open file>";
    lastFilter = filter;
    lastFolder = folder;
    return fileToChoose;
}

QString FakeDialogs::chooseFolder(const QString &title, const QString &folder)
{
    shown << title + "|<folder>";
    lastFolder = folder;
    return folderToChoose;
}

QString FakeUrlFetcher::fetchText(const QString &url)
{
    requested << url;
    // A set answer function wins over the replies table; an address missing from the table gives
    // an empty string.
    if (answer)
        return answer(url);
    return replies.value(url);
}

void FakeUrlFetcher::fetchTextLater(const QString &url, QObject *receiver, std::function<void(const QString &)> done)
{
    const QString text = fetchText(url);
    // The guard drops an answer silently when the receiver was destroyed before it ran, including
    // while it was held.
    QPointer<QObject> stillThere(receiver);
    auto answer = [stillThere, done, text] {
        if (stillThere)
            done(text);
    };
    if (holdAnswers)
        heldAnswers << answer;
    else
        answer();
}

void FakeUrlFetcher::releaseAnswers()
{
    // The list is swapped out first, so answers queued by a callback during release stay held for
    // the next release instead of running in this loop.
    const auto answers = std::exchange(heldAnswers, {});
    for (const auto &answer : answers)
        answer();
}

QList<qint64> FakeProcessControl::findProcessByName(const QString &name)
{
    QList<qint64> ids;
    for (auto it = running.cbegin(); it != running.cend(); ++it) {
        if (it.value() == name)
            ids << it.key();
    }
    return ids;
}

int FakeProcessControl::killProcessByName(const QString &name)
{
    // Every process with the name is removed. The name goes into killed once per call, and only
    // when something matched. The return counts the matches: two pids named "x" give 2.
    const QList<qint64> ids = findProcessByName(name);
    for (const qint64 id : ids)
        running.remove(id);
    if (!ids.isEmpty())
        killed << name;
    return int(ids.size());
}

bool FakeProcessControl::startProgram(const QString &program, const QStringList &arguments)
{
    // Program "p" with arguments {"-a","b"} is recorded as "p -a b".
    started << (QStringList{program} + arguments).join(' ');
    return true;
}
