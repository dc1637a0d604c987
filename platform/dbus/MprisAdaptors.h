#pragma once
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

class MprisService;

// MPRIS's root interface: the player's name, its desktop entry, full screen, Raise and Quit.
class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ yes)
    Q_PROPERTY(bool CanRaise READ yes)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none)
    Q_PROPERTY(bool Fullscreen READ fullscreen WRITE setFullscreen)
    Q_PROPERTY(bool CanSetFullscreen READ yes)
public:
    MprisRootAdaptor(MprisService *service, QObject *object);

    bool fullscreen() const;
    // Puts the video in full screen or back in the window.
    void setFullscreen(bool fullscreen);

    bool yes() const { return true; }
    bool no() const { return false; }
    QString identity() const { return QStringLiteral("Zorbidud"); }
    QString desktopEntry() const { return QStringLiteral("zorbidud"); }
    QStringList none() const { return {}; }

public slots:
    // Shows the client's window.
    void Raise();
    // Quits the client in order.
    void Quit();

private:
    MprisService *m_service;
};

// MPRIS's player interface: the transport commands, the position, the volume and what plays.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ one)
    Q_PROPERTY(double MinimumRate READ one)
    Q_PROPERTY(double MaximumRate READ one)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ no)
    Q_PROPERTY(bool CanPlay READ loaded)
    Q_PROPERTY(bool CanPause READ loaded)
    Q_PROPERTY(bool CanSeek READ loaded)
    Q_PROPERTY(bool CanControl READ yes)
public:
    MprisPlayerAdaptor(MprisService *service, QObject *object);

    QString playbackStatus() const;
    double one() const { return 1.0; }
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double volume);
    qlonglong position() const;
    bool canGoNext() const;
    bool no() const { return false; }
    bool yes() const { return true; }
    bool loaded() const;

public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    // The next episode, as the end of this one would play it.
    void Next();
    // There is no previous episode to go back to.
    void Previous() {}
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath &trackId, qlonglong position);
    // Opening addresses from the desktop is not offered (no supported schemes).
    void OpenUri(const QString &) {}

signals:
    // The position jumped (microseconds).
    void Seeked(qlonglong position);

private:
    MprisService *m_service;
};
