#include "system/QvodSupervision.h"

#include "core/MainState.h"
#include "core/addresses/ServiceAddresses.h"
#include "core/settings/DownloadOptions.h"
#include "core/settings/Settings.h"
#include "platform/ProcessControl.h"
#include "platform/TerminalLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A terminal just started needs a moment before it answers; it is not started twice meanwhile.
constexpr qint64 StartGraceMs = 3000;

QString folderOf(const QString &program)
{
    return QFileInfo(program).absolutePath() + u'/';
}

} // namespace

QString QvodSupervision::RestartNotice()
{
    return tr("P2P终端已退出，正在重新启动");
}

QString QvodSupervision::StoppedNotice()
{
    return tr("P2P终端没有响应，正在等待");
}

QvodSupervision::QvodSupervision(MainState &state, TerminalLink &terminal, ProcessControl &processes,
                                 const QString &settingsPath, const DownloadPlaces &places, QObject *parent)
    : QObject(parent), m_state(state), m_terminal(terminal), m_processes(processes), m_settingsPath(settingsPath),
      m_places(places)
{
}

QString QvodSupervision::TerminalProgram()
{
    const QString program = qEnvironmentVariable("ZORBIDUD_TERMINAL");
    if (!program.isEmpty())
        return program;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zorbidud-terminal");
}

QStringList QvodSupervision::terminalArguments() const
{
    const QString downloads = m_places.downloadFolder();
    // The terminal keeps what it needs across its restarts in a folder of its own beside the
    // client's files (config.ini's folder).
    const QString state = QFileInfo(m_settingsPath).absolutePath() + QStringLiteral("/terminal");
    // The limits and seeding rule the user set on the settings window's downloads page.
    return QStringList{QStringLiteral("--download-dir"), downloads, QStringLiteral("--state-dir"), state,
                       QStringLiteral("--tracker"), ServiceBaseUrl() + QStringLiteral("announce"), QStringLiteral("--socket"),
                       m_terminal.socketPath()}
        + DownloadOptions::read(m_settingsPath).terminalArguments();
}

void QvodSupervision::startTerminal()
{
    if (m_lastStart.isValid() && m_lastStart.elapsed() < StartGraceMs)
        return;
    m_lastStart.start();
    const QString program = m_state.QvodFolder + QFileInfo(TerminalProgram()).fileName();
    if (!m_processes.startProgram(program, terminalArguments()))
        qWarning("terminal: cannot start %s", qPrintable(program));
}

void QvodSupervision::startUnlessAnswering(bool duringPlayback)
{
    m_terminal.pingLater(this, [this, duringPlayback](TerminalReach reach) {
        if (reach == TerminalReach::Answered) {
            m_replacementStarted = false;
            m_lossTold = false;
            return;
        }
        // A stopped or hung terminal holds its place (and its lock) until it ends: one
        // replacement is tried, no more, until it is gone or answers again.
        if (reach == TerminalReach::Silent && m_replacementStarted)
            return;
        if (duringPlayback && !m_lossTold) {
            m_lossTold = true;
            emit notice(reach == TerminalReach::Silent ? StoppedNotice() : RestartNotice());
        }
        m_replacementStarted = true;
        startTerminal();
    });
}

void QvodSupervision::QvodStartupRule()
{
    if (ReadSetting(m_settingsPath, "S_q", "qvodqi", "0") != QStringLiteral("1")) {
        m_state.QvodFolder = folderOf(TerminalProgram());
        startUnlessAnswering(false);
    }
    if (!m_state.QvodFolder.isEmpty())
        WriteSetting("S_q", "qvodw", m_state.QvodFolder, m_settingsPath);
}

bool QvodSupervision::knowsFolder(bool readFolder)
{
    if (readFolder && m_state.QvodFolder.isEmpty()) {
        const QString recorded = ReadSetting(m_settingsPath, "S_q", "qvodw", "0");
        // Never recorded (S_q/qvodqi 1 from the first start): the terminal's own folder.
        m_state.QvodFolder = recorded == QStringLiteral("0") || recorded.isEmpty() ? folderOf(TerminalProgram())
                                                                                   : recorded;
        if (!m_state.QvodFolder.endsWith(u'/'))
            m_state.QvodFolder += u'/';
    }
    return !m_state.QvodFolder.isEmpty();
}

void QvodSupervision::StartTerminalIfNotRunning(bool readFolder)
{
    if (knowsFolder(readFolder))
        startUnlessAnswering(false);
}

void QvodSupervision::TerminalLost()
{
    if (knowsFolder(true))
        startUnlessAnswering(true);
}

bool QvodSupervision::terminalEndsAtQuit() const
{
    return ReadSetting(m_settingsPath, "S_q", "qvodk", "0") == QStringLiteral("2");
}

void QvodSupervision::EndTerminal()
{
    m_terminal.quit();
}
