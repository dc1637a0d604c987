#include "ScreenChecks.h"

#include "shell/ReadableText.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdio>

namespace {

// What lies behind a text in a rectangle of the picture: the commonest colour (close shades
// counted together, so a gradient counts as one) among the pixels that are not the text's own ink.
QColor colourBehind(const QImage &picture, const QRect &rect, const QColor &ink)
{
    struct Bucket {
        int count = 0;
        qint64 r = 0, g = 0, b = 0;
    };
    QHash<int, Bucket> buckets;
    const QRect inside = rect.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (ContrastRatio(pixel, ink) < 1.5)
                continue;
            Bucket &bucket = buckets[(pixel.red() >> 4) << 8 | (pixel.green() >> 4) << 4 | pixel.blue() >> 4];
            ++bucket.count;
            bucket.r += pixel.red();
            bucket.g += pixel.green();
            bucket.b += pixel.blue();
        }
    const Bucket *best = nullptr;
    for (const Bucket &bucket : std::as_const(buckets))
        if (!best || bucket.count > best->count)
            best = &bucket;
    if (!best)
        return ink;
    return QColor(int(best->r / best->count), int(best->g / best->count), int(best->b / best->count));
}

QString textOf(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return widget->objectName();
}

} // namespace

void ScreenChecks::fail(const QString &line)
{
    m_failures << line;
    m_report << QStringLiteral("FAIL ") + line;
}

void ScreenChecks::shoot(const QString &folder, const QString &name, QWidget *window, const QList<QWidget *> &texts)
{
    QScreen *screen = window->screen();
    const QRect frame = window->frameGeometry();
    const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const QString path = QStringLiteral("%1/%2.png").arg(folder, name);
    shot.save(path);
    std::printf("%s\n", qPrintable(path));

    const QRect area = screen->availableGeometry();
    if (!area.contains(frame))
        fail(QStringLiteral("%1: the window (%2,%3 %4x%5) leaves the work area (%6x%7)")
                 .arg(name).arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                 .arg(area.width()).arg(area.height()));
    else
        m_report << QStringLiteral("ok   %1: inside the work area").arg(name);

    const QImage picture = shot.toImage();
    const qreal ratio = shot.devicePixelRatio();
    for (QWidget *text : texts) {
        if (!text || !text->isVisible() || textOf(text).isEmpty())
            continue;
        const QRect inWindow(text->mapTo(window, QPoint(0, 0)), text->size());
        const auto *label = qobject_cast<const QLabel *>(text);
        const bool wraps = label && label->wordWrap();
        if (!window->rect().contains(inWindow) || (!wraps && text->width() < text->sizeHint().width()))
            fail(QStringLiteral("%1: \"%2\" is cut").arg(name, textOf(text)));
        const QPoint at = text->mapToGlobal(QPoint(0, 0)) - frame.topLeft();
        const QRect place(QPointF(at * ratio).toPoint(), QSizeF(text->size() * ratio).toSize());
        const QColor ink = text->palette().color(QPalette::WindowText);
        const QColor behind = colourBehind(picture, place, ink);
        const double contrast = ContrastRatio(ink, behind);
        const QString line = QStringLiteral("%1: \"%2\" %3 on %4 reads %5:1")
                                 .arg(name, textOf(text), ink.name(), behind.name()).arg(contrast, 0, 'f', 2);
        if (contrast < 4.5)
            fail(line);
        else
            m_report << QStringLiteral("ok   ") + line;
    }
}

void ScreenChecks::checkApart(const QString &name, QWidget *window, const QList<QWidget *> &boxes)
{
    const qsizetype failedBefore = m_failures.size();
    QList<QRect> places;
    for (QWidget *box : boxes) {
        const QRect place(box->mapTo(window, QPoint(0, 0)), box->size());
        if (!window->rect().contains(place))
            fail(QStringLiteral("%1: \"%2\" sticks out of the window").arg(name, textOf(box)));
        if (box->width() < box->sizeHint().width() || box->height() < box->sizeHint().height())
            fail(QStringLiteral("%1: \"%2\" is cut").arg(name, textOf(box)));
        for (const QRect &other : std::as_const(places))
            if (place.intersects(other))
                fail(QStringLiteral("%1: \"%2\" overlaps another box").arg(name, textOf(box)));
        places << place;
    }
    if (m_failures.size() == failedBefore)
        m_report << QStringLiteral("ok   %1: %2 boxes apart and whole").arg(name).arg(boxes.size());
}
