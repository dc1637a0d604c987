// A copy of the client as far as the link between copies goes: it claims first place
// or hands its command line to the first copy, and prints on standard output what
// happened ("first", then "received <base64 of UTF-8>" per command line; or "sent" /
// "not sent").
// Environment: ZORB_INSTANCE_NAME the socket's name; ZORB_START_AT a wall-clock time in
// ms since the epoch to wait for, so that several copies start together; ZORB_EXPECT how
// many command lines the first copy waits for before it ends (at most 20 s).
#include "app/CommandLineText.h"
#include "platform/local/LocalInstanceLink.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>
#include <QThread>
#include <QTimer>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    LocalInstanceLink link(qEnvironmentVariable("ZORB_INSTANCE_NAME"));

    const qint64 waitMs = qgetenv("ZORB_START_AT").toLongLong() - QDateTime::currentMSecsSinceEpoch();
    if (waitMs > 0)
        QThread::msleep(waitMs);

    if (!link.claimFirstCopy()) {
        out << (link.sendToFirstCopy(CommandLineText(app.arguments())) ? "sent" : "not sent") << Qt::endl;
        return 0;
    }
    out << "first" << Qt::endl;
    int expected = qEnvironmentVariableIntValue("ZORB_EXPECT");
    QObject::connect(&link, &InstanceLink::executeRequested, &app, [&](const QString &commandLine) {
        out << "received " << commandLine.toUtf8().toBase64() << Qt::endl;
        if (--expected == 0)
            app.quit();
    });
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    return app.exec();
}
