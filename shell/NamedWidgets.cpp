/*
 * Creates widgets named from a Latin-1 C string, so that they can be found by object name.
 * container and fillWith turn on autofill, which is the flag BackgroundBehind looks for when it
 * picks the colour that text lies on.
 */
#include "shell/NamedWidgets.h"

#include <QLabel>
#include <QWidget>

namespace NamedWidgets {

QWidget *container(const char *name, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAutoFillBackground(true);
    return widget;
}

QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Sized once to its first text; later setText calls do not resize it.
    label->adjustSize();
    return label;
}

void fillWith(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace NamedWidgets
