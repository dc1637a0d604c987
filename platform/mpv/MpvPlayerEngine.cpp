#include "platform/mpv/MpvPlayerEngine.h"
#include "platform/mpv/PlayerEventLog.h"

#include "app/AppFolder.h"
#include "platform/mpv/EngineSettingsFile.h"
#include "platform/mpv/MpvLibrary.h"
#include "platform/mpv/MpvPlayer.h"

#include <QDir>

#include <clocale>
#include <utility>

namespace {

// Options of every core: its own OpenGL video output on X11 (software scaling where
// OpenGL fails) in the window the player gives it, no user configuration, scripts (built-in
// ones too: each would run in a thread of its own), key
// bindings or pointer handling (the player's widget takes the input and keeps the pointer;
// keeping the screen on is the client's business), no following of references inside
// media files (playlists, edit lists), the file kept open at its end, a bounded read-ahead
// that pauses when data runs short, and the subtitle files named as a local media file
// loaded with it.
const char *const CoreOptions[][2] = {
    {"vo", "gpu,x11"},
    {"gpu-context", "x11egl"},
    {"hwdec", "no"},
    {"gpu-hwdec-interop", "no"},
    {"config", "no"},
    {"terminal", "no"},
    {"load-scripts", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"ytdl", "no"},
    {"osc", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"input-cursor", "no"},
    {"cursor-autohide", "no"},
    {"stop-screensaver", "no"},
    {"access-references", "no"},
    {"load-unsafe-playlists", "no"},
    {"idle", "yes"},
    {"keep-open", "yes"},
    {"cache", "yes"},
    {"cache-secs", "60"},
    {"demuxer-max-bytes", "64MiB"},
    {"demuxer-max-back-bytes", "16MiB"},
    {"sub-auto", "exact"},
};

} // namespace

MpvPlayerEngine::MpvPlayerEngine()
    : m_engineFolder(AppFolder() + QStringLiteral("/player")),
      m_audioOutput(qEnvironmentVariable("ZORBIDUD_MPV_AO", QStringLiteral("auto")))
{
    std::setlocale(LC_NUMERIC, "C");
}

MpvPlayerEngine::~MpvPlayerEngine()
{
    if (m_spareCore)
        Mpv().terminate_destroy(m_spareCore);
}

void MpvPlayerEngine::setEngineFolder(const QString &folder)
{
    m_engineFolder = QDir::cleanPath(folder);
}

void MpvPlayerEngine::setDownloadFolder(const QString &folder)
{
    m_downloadFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString MpvPlayerEngine::downloadFolder() const
{
    return m_downloadFolder.isEmpty() ? m_engineFolder + QStringLiteral("/downloads") : m_downloadFolder;
}

mpv_handle *MpvPlayerEngine::createCore() const
{
    if (!MpvLibrary::open())
        return nullptr;
    mpv_handle *mpv = Mpv().create();
    if (!mpv)
        return nullptr;
    qCInfo(PlayerEventLog, "core created");
    bool ok = true;
    for (const auto &option : CoreOptions)
        ok = ok && Mpv().set_option_string(mpv, option[0], option[1]) >= 0;
    const QByteArray ao = m_audioOutput.toUtf8();
    if (ok && !ao.isEmpty() && ao != "auto")
        ok = Mpv().set_option_string(mpv, "ao", ao.constData()) >= 0;
    if (!ok || Mpv().initialize(mpv) < 0) {
        Mpv().terminate_destroy(mpv);
        return nullptr;
    }
    return mpv;
}

bool MpvPlayerEngine::isAvailable()
{
    if (!m_spareCore)
        m_spareCore = createCore();
    return m_spareCore;
}

PlayerControl *MpvPlayerEngine::createPlayer(QWidget *parent)
{
    mpv_handle *mpv = std::exchange(m_spareCore, nullptr);
    if (!mpv)
        mpv = createCore();
    if (!mpv)
        return nullptr;
    if (!EngineSettingsFile::write(m_engineFolder, downloadFolder()))
        qWarning("player: cannot write %s/QvodPlayer.xml", qPrintable(m_engineFolder));
    return new MpvPlayer(mpv, downloadFolder(), m_terminal, parent);
}
