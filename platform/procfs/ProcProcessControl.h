#pragma once
#include "platform/ProcessControl.h"

// This user's processes, read from /proc; ended with SIGTERM.
class ProcProcessControl : public ProcessControl
{
public:
    QList<qint64> findProcessByName(const QString &name) override;
    int killProcessByName(const QString &name) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
};
