/*
 * A picture button that draws either a cell cut from a skin strip or a whole picture, stretched
 * over its rect, with an optional centred caption on top. Its press and release handlers together
 * produce clicked only for a left press that is also released over the button. Its move, enter and
 * leave handlers report the pointer through hovered, carrying the button's index, so one slot can
 * serve many buttons. The desktop tooltip is swallowed, so the tooltip text serves only as state
 * that the layout reads.
 */
#include "shell/PictureButton.h"

#include "resources/skins/SkinArt.h"

#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(const QString &name, int index, QWidget *parent)
    : QWidget(parent), m_index(index)
{
    // For example, "npc" with index 3 is named "npc_3"; a negative index leaves the name as it is.
    setObjectName(index >= 0 ? QStringLiteral("%1_%2").arg(name).arg(index) : name);
    setMouseTracking(true);
}

void PictureButton::setImage(const QPixmap &strip, const QRect &source)
{
    // The source rectangle is given in logical pixels and converted to device pixels for the copy.
    // The copy keeps the strip's ratio, so it paints at the logical size. A null strip clears the
    // image.
    m_image = strip.isNull() ? QPixmap() : strip.copy(SkinArt::devicePixels(strip.devicePixelRatio(), source));
    m_image.setDevicePixelRatio(strip.devicePixelRatio());
    m_imageX = source.x();
    update();
}

void PictureButton::setImage(const QPixmap &picture)
{
    // The cache key identifies the same pixmap data, so setting the current picture again causes
    // no repaint.
    if (picture.cacheKey() == m_image.cacheKey() && m_imageX == 0)
        return;  // the picture it shows: nothing to paint again
    m_image = picture;
    m_imageX = 0;
    update();
}

bool PictureButton::event(QEvent *event)
{
    // Swallowing the ToolTip event stops the desktop tooltip, while toolTip() still returns the
    // text.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QWidget::event(event);
}

void PictureButton::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_image.isNull())
        painter.drawPixmap(rect(), m_image);
    if (!m_caption.isEmpty())
        painter.drawText(rect(), Qt::AlignCenter, m_caption);
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that started elsewhere, or a release outside the button, gives no click. m_pressed
    // is cleared either way.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked(m_index);
}

void PictureButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The adjusted rect counts one extra pixel at the right and bottom edges as inside: on a
    // 24-pixel-wide button, x = 24 still reports inside.
    emit hovered(m_index, rect().adjusted(0, 0, 1, 1).contains(pos), pos);
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    emit hovered(m_index, true, event->position().toPoint());
}

void PictureButton::leaveEvent(QEvent *)
{
    // (-1, -1) marks a leave; no real position within the button has negative coordinates.
    emit hovered(m_index, false, QPoint(-1, -1));
}
