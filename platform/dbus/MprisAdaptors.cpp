/*
 * Turns D-Bus calls and property reads on the two MPRIS interfaces into reads of MprisService's
 * published state and emissions of its request signals. The adaptors keep no state of their own,
 * so a command takes effect only once the client handles the signal and publishes a new state.
 */
#include "platform/dbus/MprisAdaptors.h"

#include "platform/dbus/MprisService.h"

MprisRootAdaptor::MprisRootAdaptor(MprisService *service, QObject *object)
    : QDBusAbstractAdaptor(object), m_service(service)
{
}

void MprisRootAdaptor::Raise()
{
    emit m_service->raiseRequested();
}

void MprisRootAdaptor::Quit()
{
    emit m_service->quitRequested();
}

bool MprisRootAdaptor::fullscreen() const
{
    return m_service->state().fullScreen;
}

void MprisRootAdaptor::setFullscreen(bool fullscreen)
{
    emit m_service->fullScreenRequested(fullscreen);
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService *service, QObject *object)
    : QDBusAbstractAdaptor(object), m_service(service)
{
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_service->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_service->metadata();
}

double MprisPlayerAdaptor::volume() const
{
    return m_service->state().volume;
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    // Clamped, so a bus write of 1.7 asks for 1.0 and a negative one for 0.0.
    emit m_service->volumeRequested(qBound(0.0, volume, 1.0));
}

qlonglong MprisPlayerAdaptor::position() const
{
    return m_service->position();
}

bool MprisPlayerAdaptor::canGoNext() const
{
    return m_service->state().canGoNext;
}

bool MprisPlayerAdaptor::loaded() const
{
    // Track 0 means nothing is loaded; this also answers CanPlay, CanPause and CanSeek.
    return m_service->state().track != 0;
}

void MprisPlayerAdaptor::Play()
{
    emit m_service->playRequested();
}

void MprisPlayerAdaptor::Pause()
{
    emit m_service->pauseRequested();
}

void MprisPlayerAdaptor::PlayPause()
{
    emit m_service->playPauseRequested();
}

void MprisPlayerAdaptor::Stop()
{
    emit m_service->stopRequested();
}

void MprisPlayerAdaptor::Next()
{
    // A Next sent while CanGoNext is false is dropped without a reply error.
    if (canGoNext())
        emit m_service->nextRequested();
}

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    // The offset is relative and in microseconds; it is dropped when nothing is loaded.
    if (loaded())
        emit m_service->seekRequested(offset);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &trackId, qlonglong position)
{
    // A position meant for another media is ignored, as is one outside this media.
    if (!loaded() || trackId.path() != m_service->trackId() || position < 0
        || (m_service->state().lengthUs > 0 && position > m_service->state().lengthUs))
        return;
    // With lengthUs 90000000, a position of 95000000 is dropped while 90000000 passes; an unknown
    // length (0) lets any non-negative position through.
    emit m_service->positionRequested(position);
}
