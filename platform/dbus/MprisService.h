#pragma once
#include "platform/MediaControls.h"

#include <QDBusConnection>
#include <QVariantMap>

class MprisPlayerAdaptor;

// The client as an MPRIS player ("org.mpris.MediaPlayer2.zorbidud") on the session bus,
// which the desktop's media keys, player panels and playerctl drive. Without a session bus
// it does nothing.
class MprisService : public MediaControls
{
    Q_OBJECT
public:
    explicit MprisService(const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~MprisService() override;

    void publish(const MediaControlsState &state) override;
    void setPositionReader(std::function<qint64()> reader) override { m_position = std::move(reader); }
    void announceSeek(qint64 positionUs) override;

    // True when the player is on the bus under its name.
    bool isRegistered() const { return m_registered; }

    // What the adaptors answer.
    const MediaControlsState &state() const { return m_state; }
    qint64 position() const;
    QVariantMap metadata() const;
    QString playbackStatus() const;
    // The object path of the media loaded now (MPRIS's "no track" when none).
    QString trackId() const;

    static inline const QString ServiceName = QStringLiteral("org.mpris.MediaPlayer2.zorbidud");
    static inline const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
    static inline const QString RootInterface = QStringLiteral("org.mpris.MediaPlayer2");
    static inline const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

private:
    void announce(const QString &interface, const QVariantMap &changed);

    QDBusConnection m_bus;
    QObject m_object;   // carries the two adaptors
    MprisPlayerAdaptor *m_player = nullptr;
    bool m_registered = false;
    MediaControlsState m_state;
    std::function<qint64()> m_position;
};
