/*
 * Builds small test clips by running ffmpeg on generated sources, and measures how much of a
 * widget's area on the screen shows something brighter than black. Each make function gives run()
 * its own encoding options and an output name inside the folder. run() adds the generated inputs
 * and returns the path, or an empty string if ffmpeg fails.
 */
#include "TestMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QWidget>

namespace {

QString run(const QString &out, const QStringList &encoding)
{
    // Input 0 is a 160x120 test pattern at 25 frames per second and input 1 is a sine tone;
    // callers map these by index, and makeTwoAudioMkv adds input 2.
    QStringList args{"-hide_banner", "-loglevel", "error", "-y",
                     "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25",
                     "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100"};
    args << encoding << out;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    // The result is empty on a run longer than 60 seconds, on a non-zero exit, or when no file was
    // written.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    return QFileInfo(out).isFile() ? out : QString();
}

} // namespace

QString TestMedia::makeH264(const QString &folder, int seconds)
{
    // Four seconds keeps the name clip.mp4, while 30 seconds gives clip-30s.mp4.
    const QString name = seconds == 4 ? QStringLiteral("clip.mp4") : QStringLiteral("clip-%1s.mp4").arg(seconds);
    return run(QDir(folder).filePath(name),
               {"-t", QString::number(seconds), "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                "-c:a", "aac", "-b:a", "32k", "-movflags", "+faststart"});
}

QString TestMedia::makeNoisyLossless(const QString &folder)
{
    // Only the video is mapped, with quantizer 0 for lossless coding; the noise changes every
    // frame, which keeps the file large.
    return run(QDir(folder).filePath("noisy.mkv"),
               {"-t", "12", "-map", "0:v", "-vf", "scale=320:240,noise=alls=30:allf=t", "-c:v", "libx264",
                "-preset", "ultrafast", "-qp", "0", "-pix_fmt", "yuv420p"});
}

QString TestMedia::makeVp9(const QString &folder)
{
    return run(QDir(folder).filePath("clip.webm"),
               {"-t", "3", "-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-b:v", "100k",
                "-pix_fmt", "yuv420p", "-c:a", "libopus", "-b:a", "24k"});
}

QString TestMedia::makeTwoAudioMkv(const QString &folder)
{
    const QDir dir(folder);
    // The folder is made here because the subtitle file is written before ffmpeg runs.
    QDir().mkpath(folder);
    QFile subtitles(dir.filePath("tracks.srt"));
    if (!subtitles.open(QIODevice::WriteOnly)
        || subtitles.write("1\r\n00:00:00,000 --> 00:00:03,000\r\n\xe4\xbd\xa0\xe5\xa5\xbd\r\n\r\n") < 0)
        return {};
    subtitles.close();
    return run(dir.filePath("tracks.mkv"),
               {"-f", "lavfi", "-i", "sine=frequency=660:sample_rate=44100",
                "-map", "0:v", "-map", "1:a", "-map", "2:a", "-t", "3",
                "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "32k",
                "-metadata:s:a:0", "language=chi", "-metadata:s:a:0", "title=国语",
                "-metadata:s:a:1", "language=eng", "-metadata:s:a:1", "title=English"});
}

double TestMedia::shownPictureShare(const QWidget *widget)
{
    const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
    const QImage shot = widget->screen()
                            ->grabWindow(0, corner.x(), corner.y(), widget->width(), widget->height())
                            .toImage();
    int picture = 0;
    int all = 0;
    // Every fourth pixel in each direction is sampled, and a sample counts as picture when its
    // brightest channel exceeds 40. For example, a 320x240 widget gives 80 by 60 samples, 4800 in
    // all.
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4, ++all) {
            const QColor c = shot.pixelColor(x, y);
            picture += qMax(c.red(), qMax(c.green(), c.blue())) > 40;
        }
    }
    return all ? double(picture) / all : 0;
}
