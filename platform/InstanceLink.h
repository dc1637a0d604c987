#pragma once
#include <QObject>
#include <QString>

// The link between copies of the client: only one copy runs; a later copy hands its
// command line to it and ends.
class InstanceLink : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~InstanceLink() override = default;

    // Becomes the running copy unless another one already runs; true for the first copy.
    virtual bool claimFirstCopy() = 0;
    // Hands a command line to the running copy, once; false when it could not be delivered.
    virtual bool sendToFirstCopy(const QString &commandLine) = 0;

signals:
    // The running copy received a command line from a later copy.
    void executeRequested(const QString &commandLine);
};
