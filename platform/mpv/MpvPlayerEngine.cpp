/*
 * Makes the players and keeps the settings they share: engine folder, download folder, audio
 * output, hardware decoding and terminal. Changes to these are passed on to the players made
 * already. m_players holds QPointers that turn null when a player is deleted, and null entries are
 * dropped before each pass. Each player gets a factory that makes its core only when it is needed,
 * possibly on another thread.
 */
#include "platform/mpv/MpvPlayerEngine.h"
#include "platform/mpv/PlayerEventLog.h"

#include "core/files/AppFolder.h"
#include "platform/mpv/EngineSettingsFile.h"
#include "platform/mpv/MpvCore.h"
#include "platform/mpv/MpvLibrary.h"
#include "platform/mpv/MpvPlayer.h"
#include "platform/mpv/PlayerPresenceCheck.h"

#include <QDir>

#include <clocale>

namespace {

// A new core for a player, or null when libmpv fails.
mpv_handle *NewCore(const QByteArray &audioOutput)
{
    mpv_handle *mpv = CreateMpvCore(audioOutput.constData());
    if (mpv)
        qCInfo(PlayerEventLog, "core created");
    return mpv;
}

} // namespace

MpvPlayerEngine::MpvPlayerEngine()
    : m_engineFolder(AppFolder() + QStringLiteral("/player")),
      m_audioOutput(qEnvironmentVariable("ZORBIDUD_MPV_AO", QStringLiteral("auto")))
{
    // Done before any core exists, because libmpv needs the "C" numeric locale.
    std::setlocale(LC_NUMERIC, "C");
}

MpvPlayerEngine::~MpvPlayerEngine() = default;

void MpvPlayerEngine::setEngineFolder(const QString &folder)
{
    m_engineFolder = QDir::cleanPath(folder);
}

void MpvPlayerEngine::setDownloadFolder(const QString &folder)
{
    // An empty folder clears the setting, so downloadFolder() falls back to the default.
    m_downloadFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    m_players.removeAll(nullptr);
    if (m_players.isEmpty())
        return;   // the first player's making writes the settings file
    // The resolved folder is written, so an empty setting still writes a real path.
    if (!EngineSettingsFile::write(m_engineFolder, downloadFolder()))
        qWarning("player: cannot write %s/QvodPlayer.xml", qPrintable(m_engineFolder));
    for (MpvPlayer *player : std::as_const(m_players))
        player->setDownloadFolder(downloadFolder());
}

void MpvPlayerEngine::setHardwareDecoding(bool on)
{
    m_hardwareDecoding = on;
    m_players.removeAll(nullptr);
    for (MpvPlayer *player : std::as_const(m_players))
        player->setHardwareDecoding(on);
}

QString MpvPlayerEngine::downloadFolder() const
{
    // With engine folder "/x/player" and nothing set, this gives "/x/player/downloads". It is
    // worked out on every call, so moving the engine folder also moves the default.
    return m_downloadFolder.isEmpty() ? m_engineFolder + QStringLiteral("/downloads") : m_downloadFolder;
}

bool MpvPlayerEngine::isAvailable()
{
    if (const std::optional<bool> checked = PlayerPresenceCheck::answer())
        return *checked;
    // When no earlier check has answered, a throwaway core is made and ended just to find out.
    mpv_handle *mpv = NewCore(m_audioOutput.toUtf8());
    if (!mpv)
        return false;
    // A non-null core shows that the library opened, which Mpv() needs.
    Mpv().terminate_destroy(mpv);
    return true;
}

PlayerControl *MpvPlayerEngine::createPlayer(QWidget *parent)
{
    if (!EngineSettingsFile::write(m_engineFolder, downloadFolder()))
        qWarning("player: cannot write %s/QvodPlayer.xml", qPrintable(m_engineFolder));
    // Kept as bytes captured by value, so the factory never reaches into the engine from the
    // thread that makes the core.
    const QByteArray audioOutput = m_audioOutput.toUtf8();
    auto *player = new MpvPlayer([audioOutput] { return NewCore(audioOutput); }, downloadFolder(), m_terminal, parent);
    // Before a core exists this only stores the choice; ensureCore() applies it later.
    player->setHardwareDecoding(m_hardwareDecoding);
    m_players << player;
    return player;
}
