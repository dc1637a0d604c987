// A stand-in for the desktop's screensaver service on a test's private session bus: it
// takes the name org.freedesktop.ScreenSaver and prints every Inhibit and UnInhibit it
// receives, one line each ("inhibit <cookie>", "uninhibit <cookie>"), then "ready" once
// it is on the bus.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>

#include <cstdio>

class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public slots:
    uint Inhibit(const QString &, const QString &)
    {
        std::printf("inhibit %u\n", ++m_cookie);
        std::fflush(stdout);
        return m_cookie;
    }
    void UnInhibit(uint cookie)
    {
        std::printf("uninhibit %u\n", cookie);
        std::fflush(stdout);
    }

private:
    uint m_cookie = 0;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FakeScreenSaver service;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/ScreenSaver", &service, QDBusConnection::ExportAllSlots)
        || !bus.registerService("org.freedesktop.ScreenSaver"))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_screensaver.moc"
