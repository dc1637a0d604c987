/*
 * Builds a tool window with one horizontal slider per libmpv equalizer property. Moving a slider
 * sends its value to the player without waiting. The reset button sets every slider to 0, which
 * goes through that same path. Each slider's object name is its property name, which is how open()
 * knows what to read back. open() loads each current value with the slider's signals blocked, then
 * centres the panel on its parent's window when it is first shown.
 */
#include "platform/mpv/VideoAdjustPanel.h"
#include "platform/mpv/MpvLibrary.h"

#include <QFormLayout>
#include <QPushButton>
#include <QSlider>

namespace {

struct Setting {
    const char *property;
    const char *label;
};

// libmpv video equalizer properties, each -100..100 with 0 as neutral.
const Setting Settings[] = {
    {"brightness", QT_TRANSLATE_NOOP("VideoAdjustPanel", "亮度")},
    {"contrast", QT_TRANSLATE_NOOP("VideoAdjustPanel", "对比度")},
    {"saturation", QT_TRANSLATE_NOOP("VideoAdjustPanel", "饱和度")},
    {"gamma", QT_TRANSLATE_NOOP("VideoAdjustPanel", "伽马")},
    {"hue", QT_TRANSLATE_NOOP("VideoAdjustPanel", "色调")},
};

} // namespace

VideoAdjustPanel::VideoAdjustPanel(mpv_handle *mpv, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_mpv(mpv)
{
    setObjectName(QStringLiteral("videoAdjust"));
    setWindowTitle(tr("视频调节"));
    auto *form = new QFormLayout(this);
    for (const Setting &s : Settings) {
        auto *slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QLatin1String(s.property));
        slider->setRange(-100, 100);
        slider->setMinimumWidth(200);
        const char *property = s.property;
        // property points into the static Settings table, so the captured pointer stays valid for
        // the panel's whole life.
        connect(slider, &QSlider::valueChanged, this, [this, property](int v) { apply(property, v); });
        form->addRow(tr(s.label), slider);
        m_sliders << slider;
    }
    auto *reset = new QPushButton(tr("恢复默认"), this);
    reset->setObjectName(QStringLiteral("reset"));
    connect(reset, &QPushButton::clicked, this, [this] {
        for (QSlider *slider : std::as_const(m_sliders))
            slider->setValue(0);
    });
    form->addRow(reset);
}

void VideoAdjustPanel::open()
{
    for (QSlider *slider : std::as_const(m_sliders)) {
        int64_t value = 0;
        Mpv().get_property(m_mpv, slider->objectName().toLatin1().constData(), MPV_FORMAT_INT64, &value);
        // Without the blocker, loading the player's own value would emit valueChanged and send
        // that value straight back to the player.
        const QSignalBlocker quiet(slider);
        slider->setValue(int(value));
    }
    // The panel is placed only while hidden, so reopening a visible panel leaves it where the user
    // moved it.
    if (!isVisible() && parentWidget()) {
        adjustSize();
        setGeometry(QRect(parentWidget()->window()->geometry().center() - rect().center(), size()));
    }
    show();
    raise();
    activateWindow();
}

void VideoAdjustPanel::apply(const char *property, int value)
{
    int64_t v = value;
    Mpv().set_property_async(m_mpv, 0, property, MPV_FORMAT_INT64, &v);
}
