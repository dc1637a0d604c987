/*
 * Presents the client on the bus as an MPRIS player. The constructor exports both adaptors on a
 * private object and claims the service name. publish stores each new state and sends
 * PropertiesChanged only for the properties that differ, and announceSeek forwards jumps as the
 * player's Seeked signal. The adaptors read everything back through state, position, metadata,
 * playbackStatus and trackId. Without a connected bus, or when registration fails, states are
 * still stored but nothing is sent.
 */
#include "platform/dbus/MprisService.h"

#include "platform/dbus/MprisAdaptors.h"

#include <QDBusMessage>
#include <QDBusObjectPath>

MprisService::MprisService(const QDBusConnection &bus, QObject *parent) : MediaControls(parent), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    new MprisRootAdaptor(this, &m_object);
    m_player = new MprisPlayerAdaptor(this, &m_object);
    // Both steps must succeed; if the name cannot be claimed, the object exported just before is
    // withdrawn and m_registered stays false.
    m_registered = m_bus.registerObject(ObjectPath, &m_object, QDBusConnection::ExportAdaptors)
                   && m_bus.registerService(ServiceName);
    if (!m_registered)
        m_bus.unregisterObject(ObjectPath);
}

MprisService::~MprisService()
{
    // Only what the constructor managed to register is taken back.
    if (!m_registered)
        return;
    m_bus.unregisterService(ServiceName);
    m_bus.unregisterObject(ObjectPath);
}

qint64 MprisService::position() const
{
    // Without a reader, or with nothing loaded, the position reads 0.
    return m_position && m_state.track != 0 ? m_position() : 0;
}

QString MprisService::trackId() const
{
    // Track 7 becomes "/org/zorbidud/track/7"; SetPosition compares the caller's path against this
    // same text.
    return m_state.track == 0 ? QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")
                              : QStringLiteral("/org/zorbidud/track/%1").arg(m_state.track);
}

QVariantMap MprisService::metadata() const
{
    QVariantMap data{{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId()))}};
    if (m_state.track == 0)
        return data;
    data.insert(QStringLiteral("xesam:title"), m_state.title);
    data.insert(QStringLiteral("xesam:url"), m_state.url);
    // A length of 0 or less is left out rather than published.
    if (m_state.lengthUs > 0)
        data.insert(QStringLiteral("mpris:length"), m_state.lengthUs);
    return data;
}

QString MprisService::playbackStatus() const
{
    switch (m_state.status) {
    case MediaControlsState::Playing: return QStringLiteral("Playing");
    case MediaControlsState::Paused: return QStringLiteral("Paused");
    case MediaControlsState::Stopped: break;
    }
    return QStringLiteral("Stopped");
}

void MprisService::publish(const MediaControlsState &state)
{
    // The new state is kept even when unregistered, so the adaptors and the next comparison see
    // it.
    const MediaControlsState before = std::exchange(m_state, state);
    if (!m_registered)
        return;
    QVariantMap changed;
    if (before.status != state.status)
        changed.insert(QStringLiteral("PlaybackStatus"), playbackStatus());
    if (before.track != state.track || before.title != state.title || before.url != state.url
        || before.lengthUs != state.lengthUs)
        changed.insert(QStringLiteral("Metadata"), metadata());
    if (before.volume != state.volume)
        changed.insert(QStringLiteral("Volume"), state.volume);
    if (before.canGoNext != state.canGoNext)
        changed.insert(QStringLiteral("CanGoNext"), state.canGoNext);
    // The Can* flags follow only whether something is loaded: going from track 3 to track 4 sends
    // none of them.
    if ((before.track == 0) != (state.track == 0)) {
        const bool loaded = state.track != 0;
        changed.insert(QStringLiteral("CanPlay"), loaded);
        changed.insert(QStringLiteral("CanPause"), loaded);
        changed.insert(QStringLiteral("CanSeek"), loaded);
    }
    if (!changed.isEmpty())
        announce(PlayerInterface, changed);
    // Fullscreen belongs to the root interface, so it goes out in a separate signal.
    if (before.fullScreen != state.fullScreen)
        announce(RootInterface, {{QStringLiteral("Fullscreen"), state.fullScreen}});
}

void MprisService::announceSeek(qint64 positionUs)
{
    if (m_registered)
        emit m_player->Seeked(positionUs);
}

void MprisService::announce(const QString &interface, const QVariantMap &changed)
{
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The arguments are the interface name, the changed values and an empty list of invalidated
    // properties.
    signal << interface << changed << QStringList();
    m_bus.send(signal);
}
