#pragma once
#include <QWidget>

struct mpv_handle;
class QSlider;

// A small window with sliders for brightness, contrast, saturation, gamma and hue
// that change the playing video at once.
class VideoAdjustPanel : public QWidget
{
    Q_OBJECT
public:
    VideoAdjustPanel(mpv_handle *mpv, QWidget *parent);

    // Shows the panel with the video's current settings.
    void open();

private:
    void apply(const char *property, int value);

    mpv_handle *m_mpv;
    QList<QSlider *> m_sliders;
};
