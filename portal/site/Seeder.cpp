/*
 * Wraps one QProcess running the seeding program with peer discovery switched off. start() does
 * nothing while the program runs, stop() escalates from terminate to kill, and the destructor
 * calls stop().
 */
#include "site/Seeder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/prctl.h>

Seeder::Seeder(const QString &program, const QString &mediaFolder) : m_program(program), m_mediaFolder(mediaFolder)
{
    // The program's error output goes to the portal's own; its standard output is discarded.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // The seeder never outlives the portal, however the portal ends.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

Seeder::~Seeder()
{
    stop();
}

QString Seeder::defaultProgram()
{
    // Installed, the terminal sits beside the portal; in a build folder, in app/ beside portal/.
    const QDir here(QCoreApplication::applicationDirPath());
    const QString beside = here.filePath(QStringLiteral("zorbidud-terminal"));
    return QFileInfo(beside).isExecutable() ? beside : here.filePath(QStringLiteral("../app/zorbidud-terminal"));
}

bool Seeder::start(const QString &trackerUrl)
{
    // A second start while running keeps the first tracker URL and upload cap.
    if (running())
        return true;
    if (m_program.isEmpty() || !QFileInfo(m_program).isExecutable())
        return false;
    m_trackerUrl = trackerUrl;
    m_process.start(m_program, {QStringLiteral("--seed-dir"), m_mediaFolder, QStringLiteral("--tracker"), trackerUrl,
                                QStringLiteral("--loopback-only"), QStringLiteral("--no-dht"), QStringLiteral("--no-lsd"),
                                QStringLiteral("--no-pex"), QStringLiteral("--trust-files"), QStringLiteral("--max-upload"),
                                QString::number(m_uploadKB)});
    // Allows five seconds to start; returns false when the program could not be launched.
    return m_process.waitForStarted(5000);
}

void Seeder::stop()
{
    if (!running())
        return;
    // Terminate asks the program to end. Only if it has not exited after five seconds is it
    // killed, with two more seconds to reap it.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}
