#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Other processes of this user's session, found and ended by program name.
class ProcessControl
{
public:
    virtual ~ProcessControl() = default;
    // Ids of the running processes whose program name is `name`.
    virtual QList<qint64> findProcessByName(const QString &name) = 0;
    // Ends every process whose program name is `name`; the number ended.
    virtual int killProcessByName(const QString &name) = 0;
    // Starts a program with its arguments, detached; false when it could not start.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
};
