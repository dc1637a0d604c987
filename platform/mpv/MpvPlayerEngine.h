#pragma once
#include "platform/PlayerControl.h"

#include <QString>

struct mpv_handle;
class TerminalLink;

// The player engine on libmpv. Construct it after the QApplication: it sets the
// numeric locale to "C", as libmpv requires. Its folder (default <application
// folder>/player) holds "QvodPlayer.xml", which names the download folder (default
// <engine folder>/downloads). The audio output comes from $ZORBIDUD_MPV_AO (default
// "auto"; tests use "null").
class MpvPlayerEngine : public PlayerEngine
{
public:
    MpvPlayerEngine();

    // Moves the engine folder (where "QvodPlayer.xml" lives).
    void setEngineFolder(const QString &folder);
    // Sets the folder where network media are downloaded.
    void setDownloadFolder(const QString &folder);
    // The terminal through which players play "qvod://" media; without one they refuse them.
    void setTerminalLink(TerminalLink *terminal) { m_terminal = terminal; }
    // Sets the libmpv audio output ("auto", "null", "pulse", ...).
    void setAudioOutput(const QString &output) { m_audioOutput = output; }

    QString engineFolder() const { return m_engineFolder; }
    QString downloadFolder() const;
    QString audioOutput() const { return m_audioOutput; }

    // False exactly when a libmpv core cannot be created and initialised.
    bool isAvailable() override;
    // A new player inside `parent`; its settings file is written first. Null when libmpv fails.
    PlayerControl *createPlayer(QWidget *parent) override;

private:
    mpv_handle *createCore() const;

    QString m_engineFolder;
    QString m_downloadFolder;  // empty: <engine folder>/downloads
    QString m_audioOutput;
    TerminalLink *m_terminal = nullptr;
};
