#pragma once
#include "platform/PlayerControl.h"

#include <QList>
#include <QPointer>
#include <QString>

class MpvPlayer;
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
    ~MpvPlayerEngine() override;
    MpvPlayerEngine(const MpvPlayerEngine &) = delete;
    MpvPlayerEngine &operator=(const MpvPlayerEngine &) = delete;

    // Moves the engine folder (where "QvodPlayer.xml" lives).
    void setEngineFolder(const QString &folder);
    // Sets the folder where network media are downloaded; the players made already download
    // there from now on and its settings file names it.
    void setDownloadFolder(const QString &folder) override;
    // Hardware decoding for every player, the ones made already included.
    void setHardwareDecoding(bool on) override;
    // The terminal through which players play "qvod://" media; without one they refuse them.
    void setTerminalLink(TerminalLink *terminal) { m_terminal = terminal; }

    QString engineFolder() const { return m_engineFolder; }
    QString downloadFolder() const override;

    // False exactly when libmpv cannot be opened, or a core cannot be created and initialised:
    // the answer of the check started before (PlayerPresenceCheck), else found out here.
    bool isAvailable() override;
    // A new player inside `parent`; its settings file is written first. The player makes its
    // libmpv core when it first needs it.
    PlayerControl *createPlayer(QWidget *parent) override;

private:
    QString m_engineFolder;
    QString m_downloadFolder;  // empty: <engine folder>/downloads
    QString m_audioOutput;
    TerminalLink *m_terminal = nullptr;
    bool m_hardwareDecoding = false;
    QList<QPointer<MpvPlayer>> m_players;
};
