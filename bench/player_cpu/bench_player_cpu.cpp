// Plays one clip to its end in a child process and prints the CPU time and peak memory
// of that process: our player on a local file, our player over HTTP from a loopback
// server (through the download cache), and standalone mpv with an OpenGL video output
// on the same file. Run it under a display (scripts/bench provides one).
#include "MediaServer.h"
#include "ProcessFigures.h"

#include "platform/mpv/MpvPlayer.h"
#include "platform/mpv/MpvPlayerEngine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>


#include <cstdio>

namespace {

constexpr int ClipSeconds = 10;

using ProcessFigures::Run;

void print(const char *what, const Run &f)
{
    if (!f.ok) {
        std::printf("%-44s failed\n", what);
        return;
    }
    std::printf("%-44s wall %5.1f s  cpu %5.2f s (%5.1f %% of one core)  peak RSS %6.1f MiB\n", what,
                f.wallSeconds, f.cpuSeconds, 100.0 * f.cpuSeconds / f.wallSeconds, f.peakMiB);
}

// Child mode: play `media` in a 640x360 window to its end, serving it over HTTP first
// when asked. Exit code 0 when the end was reached.
int play(int argc, char **argv, const QString &media, bool overHttp)
{
    QApplication app(argc, argv);
    MpvPlayerEngine engine;
    QTemporaryDir folder;
    engine.setEngineFolder(folder.filePath("player"));
    QWidget window;
    window.resize(640, 360);
    PlayerControl *player = engine.createPlayer(&window);
    if (!player)
        return 2;
    player->widget()->setGeometry(0, 0, 640, 360);
    window.show();

    MediaServer server;
    QString address = media;
    if (overHttp) {
        QFile file(media);
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        server.addMedia("/clip.mp4", file.readAll());
        address = server.url("/clip.mp4");
    }
    player->setMediaUrl(address);

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const int state = player->playState();
        if (state == PlayerControl::Ended)
            app.exit(0);
        else if (state == PlayerControl::Stopped)
            app.exit(3);
    });
    poll.start(100);
    QTimer::singleShot((ClipSeconds + 20) * 1000, [&] { app.exit(4); });
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && (qstrcmp(argv[1], "--play") == 0 || qstrcmp(argv[1], "--play-http") == 0))
        return play(argc, argv, QString::fromLocal8Bit(argv[2]), qstrcmp(argv[1], "--play-http") == 0);

    QTemporaryDir work;
    qputenv("ZORBIDUD_HOME", work.filePath("home").toUtf8());
    qputenv("ZORBIDUD_MPV_AO", "null");
    QDir().mkpath(work.filePath("runtime"));
    QFile::setPermissions(work.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", work.filePath("runtime").toUtf8());
    const QString clip = ProcessFigures::makeClip(work.filePath("clip.mp4"), 640, 360, ClipSeconds, 800);
    if (clip.isEmpty()) {
        std::fprintf(stderr, "ffmpeg could not make the clip\n");
        return 1;
    }
    const QString self = QString::fromLocal8Bit(argv[0]);
    std::printf("Playing a %d s 640x360 H.264/AAC clip to its end (audio output: null, software OpenGL)\n",
                ClipSeconds);
    print("zorbidud player, local file", ProcessFigures::runToEnd({self, "--play", clip}));
    print("zorbidud player, HTTP through the cache", ProcessFigures::runToEnd({self, "--play-http", clip}));
    print("mpv --vo=gpu (OpenGL, x11egl), local file",
          ProcessFigures::runToEnd({"mpv", "--no-config", "--really-quiet", "--vo=gpu", "--gpu-context=x11egl", "--hwdec=no",
                   "--ao=null", "--geometry=640x360", "--no-osc", clip}));
    return 0;
}
