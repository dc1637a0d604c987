#pragma once
#include <QPixmap>
#include <QWidget>

// A button drawn from a picture (usually a cell of a skin strip). Its tooltip text is
// also its state; the desktop's own tooltip is not shown, the window shows its own.
class PictureButton : public QWidget
{
    Q_OBJECT
public:
    PictureButton(const QString &name, int index, QWidget *parent);

    int index() const { return m_index; }
    // Shows `source` of `strip`, scaled to the button's size.
    void setImage(const QPixmap &strip, const QRect &source);
    // Shows a whole picture.
    void setImage(const QPixmap &picture);
    // Writes a short text over the button (for buttons without artwork).
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    QPixmap image() const { return m_image; }
    // The strip cell shown now (x of its left edge in the strip), for tests and repaints.
    int imageX() const { return m_imageX; }

signals:
    void clicked(int index);
    // The pointer moved over the button (inside) or left it (inside = false).
    void hovered(int index, bool inside, const QPoint &pos);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_index;
    QPixmap m_image;
    QString m_caption;
    int m_imageX = -1;
    bool m_pressed = false;
};
