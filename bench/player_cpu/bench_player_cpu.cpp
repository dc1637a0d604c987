// Plays one clip to its end in a child process and prints the CPU time and peak memory
// of that process: our player on a local file, our player over HTTP from a loopback
// server (through the download cache), and standalone mpv with an OpenGL video output
// on the same file. Run it under a display (scripts/bench provides one).
#include "MediaServer.h"

#include "platform/mpv/MpvPlayer.h"
#include "platform/mpv/MpvPlayerEngine.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

extern char **environ;

namespace {

constexpr int ClipSeconds = 10;

struct Figures {
    bool ok = false;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
};

// Runs a program to its end and measures it.
Figures measure(const QStringList &command)
{
    std::vector<QByteArray> args;
    for (const QString &a : command)
        args.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    Figures f;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return f;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return f;
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    f.wallSeconds = clock.elapsed() / 1000.0;
    f.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
                   + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    f.peakMiB = usage.ru_maxrss / 1024.0;
    return f;
}

void print(const char *what, const Figures &f)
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

QString makeClip(const QString &folder)
{
    const QString out = folder + "/clip.mp4";
    const QStringList args{"-hide_banner", "-loglevel", "error", "-y",
                           "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25",
                           "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100",
                           "-t", QString::number(ClipSeconds), "-c:v", "libx264", "-preset", "fast",
                           "-pix_fmt", "yuv420p", "-b:v", "800k", "-c:a", "aac", "-b:a", "96k",
                           "-movflags", "+faststart", out};
    return QProcess::execute("ffmpeg", args) == 0 ? out : QString();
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
    const QString clip = makeClip(work.path());
    if (clip.isEmpty()) {
        std::fprintf(stderr, "ffmpeg could not make the clip\n");
        return 1;
    }
    const QString self = QString::fromLocal8Bit(argv[0]);
    std::printf("Playing a %d s 640x360 H.264/AAC clip to its end (audio output: null, software OpenGL)\n",
                ClipSeconds);
    print("zorbidud player, local file", measure({self, "--play", clip}));
    print("zorbidud player, HTTP through the cache", measure({self, "--play-http", clip}));
    print("mpv --vo=gpu (OpenGL, x11egl), local file",
          measure({"mpv", "--no-config", "--really-quiet", "--vo=gpu", "--gpu-context=x11egl", "--hwdec=no",
                   "--ao=null", "--geometry=640x360", "--no-osc", clip}));
    return 0;
}
