// A copy of the client as far as the link between copies goes: it claims first place
// or hands its command line to the first copy, and prints on standard output what
// happened ("first", then "received <base64 of the bytes>" per command line; or "sent",
// or "not sent" with an exit status of 1, as the client does).
// Environment: ZORB_INSTANCE_NAME the socket's name; ZORB_START_AT a wall-clock time in
// ms since the epoch to wait for, so that several copies start together; ZORB_EXPECT how
// many command lines the first copy waits for before it ends (at most 30 s);
// ZORB_HANDOFF_MS how long a later copy keeps trying.
#include "app/CommandLineText.h"
#include "core/text/FileNameText.h"
#include "platform/local/LocalInstanceLink.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int handOverMs = qEnvironmentVariableIsSet("ZORB_HANDOFF_MS") ? qEnvironmentVariableIntValue("ZORB_HANDOFF_MS")
                                                                        : LocalInstanceLink::DefaultHandOverMs;
    LocalInstanceLink link(qEnvironmentVariable("ZORB_INSTANCE_NAME"), handOverMs);

    const qint64 waitMs = qgetenv("ZORB_START_AT").toLongLong() - QDateTime::currentMSecsSinceEpoch();
    if (waitMs > 0)
        QThread::msleep(waitMs);

    if (!link.claimFirstCopy()) {
        if (link.sendToFirstCopy(CommandLineText(CommandLineArguments(argc, argv)))) {
            out << "sent" << Qt::endl;
            return 0;
        }
        out << "not sent" << Qt::endl;
        std::fputs("instance_copy: the running copy did not take the command line\n", stderr);
        return 1;
    }
    out << "first" << Qt::endl;
    int expected = qEnvironmentVariableIntValue("ZORB_EXPECT");
    QObject::connect(&link, &InstanceLink::executeRequested, &app, [&](const QString &commandLine) {
        out << "received " << FileNameToBytes(commandLine).toBase64() << Qt::endl;
        if (--expected == 0)
            app.quit();
    });
    QTimer::singleShot(30000, &app, &QCoreApplication::quit);
    return app.exec();
}
