#pragma once
#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// Small makers for the main window's named widgets, so that tests and the skin find them by name.
namespace NamedWidgets {
// A plain panel that paints its own background.
QWidget *container(const char *name, QWidget *parent);
// A text label sized to its text.
QLabel *label(const char *name, const QString &text, QWidget *parent);
// Gives a widget a plain background colour of its own.
void fillWith(QWidget *widget, const QColor &colour);
} // namespace NamedWidgets
