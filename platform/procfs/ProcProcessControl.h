#pragma once
#include "platform/ProcessControl.h"

// This user's processes, read from /proc and ended with SIGTERM; programs started on their own
// (a session of their own, none of our descriptors), and collected once they end.
class ProcProcessControl : public ProcessControl
{
public:
    QList<qint64> findProcessByName(const QString &name) override;
    int killProcessByName(const QString &name) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
};
