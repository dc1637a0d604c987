#include "TestMedia.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

QString run(const QString &out, const QStringList &encoding)
{
    QStringList args{"-hide_banner", "-loglevel", "error", "-y",
                     "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25",
                     "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100"};
    args << encoding << out;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    return QFileInfo(out).isFile() ? out : QString();
}

} // namespace

QString TestMedia::makeH264(const QString &folder)
{
    return run(QDir(folder).filePath("clip.mp4"),
               {"-t", "4", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                "-c:a", "aac", "-b:a", "32k", "-movflags", "+faststart"});
}

QString TestMedia::makeVp9(const QString &folder)
{
    return run(QDir(folder).filePath("clip.webm"),
               {"-t", "3", "-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-b:v", "100k",
                "-pix_fmt", "yuv420p", "-c:a", "libopus", "-b:a", "24k"});
}
