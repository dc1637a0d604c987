#pragma once
// Real input for tests under a window manager: xdotool moves and clicks the real pointer
// of the test display, and xprop reads what the window manager made of the windows.
#include <QDeadlineTimer>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace WmKit {

// Runs xdotool with the arguments given; its standard output.
inline QByteArray xdotool(const QStringList &arguments)
{
    // The window reacts while the pointer moves: events keep being handled meanwhile.
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    QDeadlineTimer deadline(10000);
    while (tool.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(5);
    if (tool.state() != QProcess::NotRunning)
        qWarning("xdotool %s did not finish", qPrintable(arguments.join(u' ')));
    return tool.readAllStandardOutput();
}

// The device-pixel position on the screen of a point of a widget.
inline QPoint screenPoint(const QWidget *widget, const QPoint &point)
{
    const qreal ratio = widget->devicePixelRatioF();
    const QPoint global = widget->mapToGlobal(point);
    return QPoint(qRound(global.x() * ratio), qRound(global.y() * ratio));
}

inline void movePointer(const QPoint &screen)
{
    xdotool({"mousemove", "--sync", QString::number(screen.x()), QString::number(screen.y())});
    QTest::qWait(60);
}

inline void movePointerTo(const QWidget *widget, const QPoint &point)
{
    movePointer(screenPoint(widget, point));
}

inline void press() { xdotool({"mousedown", "1"}); QTest::qWait(60); }
inline void release() { xdotool({"mouseup", "1"}); QTest::qWait(60); }

// A left click at a point of a widget.
inline void click(const QWidget *widget, const QPoint &point)
{
    movePointerTo(widget, point);
    press();
    release();
}

// Presses at `from` (device pixels), moves in `steps` moves to `to` and releases there,
// one pointer event after the other as a hand would.
inline void drag(const QPoint &from, const QPoint &to, int steps)
{
    movePointer(from);
    press();
    for (int i = 1; i <= steps; ++i)
        movePointer(from + (to - from) * i / steps);
    release();
    QTest::qWait(100);
}

// One property of an X window as xprop prints it.
inline QString xprop(WId window, const char *property)
{
    QProcess tool;
    tool.start(QStringLiteral("xprop"), {"-id", QString::number(window), QString::fromLatin1(property)});
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The top-level X windows the window manager manages, bottom to top.
inline QList<WId> stackingOrder()
{
    QProcess tool;
    tool.start(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    tool.waitForFinished(10000);
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    QList<WId> windows;
    for (const QString &id : text.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
        windows << id.trimmed().toULongLong(nullptr, 16);
    return windows;
}

// True when `upper` is stacked above `lower`.
inline bool stackedAbove(const QWidget *upper, const QWidget *lower)
{
    const QList<WId> order = stackingOrder();
    const qsizetype up = order.indexOf(upper->winId()), low = order.indexOf(lower->winId());
    return up >= 0 && low >= 0 && up > low;
}

} // namespace WmKit
