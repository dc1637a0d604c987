#pragma once
#include <QString>

class QWidget;

// Short test clips made with ffmpeg into a folder: an H.264/AAC MP4 of four seconds (or as
// many as asked) and a VP9 WebM of three seconds, both tiny. Empty path when ffmpeg failed.
namespace TestMedia {
QString makeH264(const QString &folder, int seconds = 4);
QString makeVp9(const QString &folder);
// A three-second Matroska clip "tracks.mkv" with two audio tracks ("国语" [chi] and
// "English" [eng]) and, beside it, the subtitle file "tracks.srt".
QString makeTwoAudioMkv(const QString &folder);
// A twelve-second lossless clip of noise, "noisy.mkv": about 35 MB, no sound.
QString makeNoisyLossless(const QString &folder);
// Share (0 to 1) of a widget's place on the display that shows a picture rather than black,
// read from the display itself: libmpv draws the video there, not Qt.
double shownPictureShare(const QWidget *widget);
}
