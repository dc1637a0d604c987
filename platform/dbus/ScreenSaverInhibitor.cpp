/*
 * Keeps up to two screen-on inhibitions at once: the screensaver service's, held as a numeric
 * cookie, and the portal's, held as a request object path. Both are asked for and released with
 * asynchronous calls that time out after one second. setInhibited records the wanted state, and
 * each answer that arrives later checks it again. An inhibition granted after the client already
 * let go is therefore given back at once. Releases are kept as pending calls, so the destructor
 * can wait for them.
 */
#include "platform/dbus/ScreenSaverInhibitor.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const QString ScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Portal = QStringLiteral("org.freedesktop.portal.Desktop");
constexpr uint PortalIdleFlag = 8;
constexpr int CallTimeoutMs = 1000;

// Why the screen stays on, as the desktop may show it.
QString reason()
{
    return ScreenSaverInhibitor::tr("正在播放视频");
}

QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    // A desktop without the service simply has none; nothing is started for it.
    message.setAutoStartService(false);
    return message;
}
} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection &bus, QObject *parent) : QObject(parent), m_bus(bus)
{
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    // The client ends: every inhibition is given back and the desktop has heard it before
    // the connection goes.
    setInhibited(false);
    // Any Inhibit still on its way is awaited, each wait bounded by the call timeout.
    for (QDBusPendingCallWatcher *asked : {m_screenSaverAsked.data(), m_portalAsked.data()}) {
        if (asked)
            asked->waitForFinished();
    }
    // Releases sent earlier, including the ones just sent above, are awaited as well.
    for (QDBusPendingCall &release : m_releases)
        release.waitForFinished();
}

void ScreenSaverInhibitor::setInhibited(bool inhibited)
{
    // Repeated calls with the same value do nothing; without a bus, m_wanted stays false.
    if (inhibited == m_wanted || !m_bus.isConnected())
        return;
    m_wanted = inhibited;
    if (inhibited) {
        // An inhibition already held or already asked for is not asked again. Switching on, off
        // and on while the first call is in flight therefore sends a single Inhibit, whose answer
        // is then kept.
        if (!m_cookie && !m_screenSaverAsked)
            inhibitScreenSaver();
        if (m_portalRequest.isEmpty() && !m_portalAsked)
            inhibitThroughPortal();
        return;
    }
    // std::exchange empties the held value before the release goes out, so the same cookie or path
    // is never released twice.
    if (m_cookie)
        releaseScreenSaver(*std::exchange(m_cookie, std::nullopt));
    if (!m_portalRequest.isEmpty())
        releasePortal(std::exchange(m_portalRequest, QString()));
}

void ScreenSaverInhibitor::inhibitScreenSaver()
{
    QDBusMessage message = call(ScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"), ScreenSaver,
                                QStringLiteral("Inhibit"));
    message << QStringLiteral("Zorbidud") << reason();
    m_screenSaverAsked = new QDBusPendingCallWatcher(m_bus.asyncCall(message, CallTimeoutMs), this);
    connect(m_screenSaverAsked, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answer) {
        answer->deleteLater();
        m_screenSaverAsked = nullptr;
        // An error (no service, a refusal, a timeout) leaves nothing held and is not retried until
        // the next switch from off to on.
        const QDBusPendingReply<uint> reply = *answer;
        if (reply.isError())
            return;
        // Released while the answer was on its way: give it back at once.
        if (!m_wanted)
            releaseScreenSaver(reply.value());
        else
            m_cookie = reply.value();
    });
}

void ScreenSaverInhibitor::inhibitThroughPortal()
{
    QDBusMessage message = call(Portal, QStringLiteral("/org/freedesktop/portal/desktop"),
                                QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    // The empty first argument is the portal's parent-window identifier.
    message << QString() << PortalIdleFlag << QVariantMap{{QStringLiteral("reason"), reason()}};
    m_portalAsked = new QDBusPendingCallWatcher(m_bus.asyncCall(message, CallTimeoutMs), this);
    connect(m_portalAsked, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answer) {
        answer->deleteLater();
        m_portalAsked = nullptr;
        const QDBusPendingReply<QDBusObjectPath> reply = *answer;
        if (reply.isError())
            return;
        // The same rule applies to a late answer here; the returned path is the request that Close
        // later ends.
        if (!m_wanted)
            releasePortal(reply.value().path());
        else
            m_portalRequest = reply.value().path();
    });
}

void ScreenSaverInhibitor::releaseScreenSaver(uint cookie)
{
    QDBusMessage message = call(ScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"), ScreenSaver,
                                QStringLiteral("UnInhibit"));
    message << cookie;
    send(message);
}

void ScreenSaverInhibitor::releasePortal(const QString &request)
{
    // The portal inhibition ends when its request object is closed, not through a call on the
    // Inhibit interface.
    send(call(Portal, request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Close")));
}

void ScreenSaverInhibitor::send(const QDBusMessage &message)
{
    // Finished releases are dropped first, so the list holds only those still in flight.
    m_releases.removeIf([](const QDBusPendingCall &release) { return release.isFinished(); });
    m_releases << m_bus.asyncCall(message, CallTimeoutMs);
}
