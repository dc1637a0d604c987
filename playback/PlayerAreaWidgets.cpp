/*
 * Creates the player and the widgets of the player area inside w.qvod and stores each in
 * MainWidgets; sizes here are starting values that a layout pass replaces. BuildPlayerAreaWidgets
 * sets up the engine from the saved download options before creating the player, then builds the
 * placeholder and status strip, the seek track and the transport bar, in that order. The played
 * part of the seek track is kept in step by a PlayedPart filter living as a child of the track.
 */
#include "playback/PlayerAreaWidgets.h"

#include "core/settings/DownloadOptions.h"
#include "platform/PlayerControl.h"
#include "platform/WebView.h"
#include "resources/skins/SkinArt.h"
#include "shell/MainWidgets.h"
#include "shell/NamedWidgets.h"
#include "shell/PictureButton.h"
#include "shell/WindowTexts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

using NamedWidgets::container;
using NamedWidgets::fillWith;
using NamedWidgets::label;

namespace {

// Keeps the played part of the seek track up to the middle of its thumb.
class PlayedPart : public QObject
{
public:
    // Parented to the track, so it is deleted with it.
    PlayedPart(QWidget *track, QWidget *thumb, QWidget *played)
        : QObject(track), m_track(track), m_thumb(thumb), m_played(played)
    {
        track->installEventFilter(this);
        thumb->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A 13-pixel thumb at x 50 makes the played part 56 pixels wide, to the thumb's middle; a
        // track resize redraws it at the new height.
        if ((watched == m_thumb && event->type() == QEvent::Move) || (watched == m_track && event->type() == QEvent::Resize))
            m_played->setGeometry(0, 0, m_thumb->x() + m_thumb->width() / 2, m_track->height());
        // Never consumes the event, so the widgets still move and resize as usual.
        return false;
    }

private:
    QWidget *m_track, *m_thumb, *m_played;
};

void buildPlaceholderAndStatus(MainWidgets &w)
{
    w.bo_ad = container("bo_ad", w.qvod);
    w.adp = new PictureButton("adp", -1, w.bo_ad);
    w.adp->setImage(SkinArt::load(SkinArt::picturePath(SkinArt::Picture::Placeholder)));
    w.adp->resize(130, 67);
    w.next_s = label("next_s", QCoreApplication::translate("PlayerAreaWidgets", "正准备播放下一集，请稍后..."), w.bo_ad);
    w.next_s->hide();
    w.bo_zt = container("bo_zt", w.qvod);
    w.bo_zt->resize(100, 17);
    w.zhun = label("zhun", QCoreApplication::translate("PlayerAreaWidgets", "准备就绪"), w.bo_zt);
    // Fitted to this starting text so the label has a width before the first layout.
    w.times = label("times", "00:00 /00:00", w.bo_zt);
    w.times->adjustSize();
}

// The seek track: a dark groove, the downloaded part in grey over it, the played part in white
// up to the thumb.
void buildSeekTrack(MainWidgets &w)
{
    w.gunt = container("gunt", w.qvod);
    w.gunt->resize(100, 7);
    fillWith(w.gunt, QColor(72, 72, 72));
    // Starts at x -30 with zero width; made before the played part and thumb, it draws beneath
    // both.
    w.huan = label("huan", QString(), w.gunt);
    w.huan->setGeometry(-30, 0, 0, 9);
    fillWith(w.huan, QColor(150, 150, 150));
    QWidget *played = container("gunt_played", w.gunt);
    fillWith(played, QColor(240, 240, 240));
    // Created last among the track's children, so it draws above the grey and white parts.
    auto *thumb = new PictureButton("gunt1", -1, w.gunt);
    thumb->setImage(SkinArt::load(SkinArt::picturePath(SkinArt::Picture::SeekThumb)));
    thumb->resize(13, 7);
    w.gunt1 = thumb;
    // Needs no pointer kept: the track owns it.
    new PlayedPart(w.gunt, w.gunt1, played);
}

void buildTransportBar(MainWidgets &w)
{
    w.bo_foot = container("bo_foot", w.qvod);
    w.bo_foot->resize(100, 27);
    // Indexed as the buttons: button 2, made smaller below, is the mute button.
    const QString transportTips[7] = {WindowTexts::Play(),
                                      QCoreApplication::translate("PlayerAreaWidgets", "停止"),
                                      WindowTexts::Mute(),
                                      QCoreApplication::translate("PlayerAreaWidgets", "全屏"),
                                      QCoreApplication::translate("PlayerAreaWidgets", "打开文件"),
                                      QCoreApplication::translate("PlayerAreaWidgets", "视频调节"),
                                      WindowTexts::ShutdownOff()};
    for (int i = 0; i < 7; ++i) {
        w.bo_but[i] = new PictureButton("bo_but", i, w.bo_foot);
        w.bo_but[i]->setToolTip(transportTips[i]);
        w.bo_but[i]->setAutoFillBackground(true);
        w.bo_but[i]->resize(i == 2 ? QSize(18, 15) : QSize(26, 23));
    }
    auto *volume = new PictureButton("yin", -1, w.bo_foot);
    volume->setImage(SkinArt::load(SkinArt::picturePath(SkinArt::Picture::VolumeTrack)));
    volume->resize(70, 13);
    w.yin = volume;
    // The filled part of the volume track; its width follows the thumb's left edge.
    w.bo_y = label("bo_y", QString(), w.yin);
    w.bo_y->setGeometry(4, 5, 0, 5);
    w.bo_y->setAutoFillBackground(true);
    // Created after the filled part, so the thumb draws over it.
    auto *volumeThumb = new PictureButton("bo_v", -1, w.yin);
    volumeThumb->setImage(SkinArt::load(SkinArt::picturePath(SkinArt::Picture::VolumeThumb)));
    volumeThumb->resize(13, 13);
    w.bo_v = volumeThumb;
    w.bo_name = label("bo_name", QString(), w.bo_foot);
    w.bo_name->setAlignment(Qt::AlignCenter);
}

} // namespace

void BuildPlayerAreaWidgets(MainWidgets &w, PlayerEngine &engine, const QString &settingsPath)
{
    // The player starts with the download folder and decoding the downloads page set.
    const DownloadOptions downloads = DownloadOptions::read(settingsPath);
    // An empty setting leaves the engine's download folder untouched.
    if (!downloads.downloadFolder.isEmpty())
        engine.setDownloadFolder(downloads.downloadFolder);
    // Both settings go to the engine before the player is created from it.
    engine.setHardwareDecoding(downloads.hardwareDecoding);
    w.player = engine.createPlayer(w.qvod);
    // The player makes ready for the first media once the portal's home page is in, not before.
    QObject::connect(w.web[1], &WebView::downloadComplete, w.player, &PlayerControl::prepare, Qt::SingleShotConnection);
    buildPlaceholderAndStatus(w);
    buildSeekTrack(w);
    buildTransportBar(w);
}
