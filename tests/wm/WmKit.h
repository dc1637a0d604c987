#pragma once
// Real input for tests under a window manager: xdotool moves and clicks the real pointer
// of the test display, and xprop reads what the window manager made of the windows; the
// requests windows send the window manager are watched on the root window.
#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <cstdlib>
#include <xcb/xcb.h>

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

// Where the pointer is on the screen, in device pixels.
inline QPoint pointerPosition()
{
    QPoint at;
    for (const QByteArray &line : xdotool({"getmouselocation", "--shell"}).split('\n')) {
        if (line.startsWith("X="))
            at.setX(line.mid(2).toInt());
        else if (line.startsWith("Y="))
            at.setY(line.mid(2).toInt());
    }
    return at;
}

inline void movePointer(const QPoint &screen)
{
    // A move with --sync waits for the pointer to move: one already there stays.
    if (pointerPosition() != screen)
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

// Counts the requests to the window manager to start moving a window (_NET_WM_MOVERESIZE,
// direction "move") that any window sends while it lives, watched on the root window.
class MoveRequests : public QAbstractNativeEventFilter
{
public:
    MoveRequests()
    {
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        m_connection = x11 ? x11->connection() : nullptr;
        if (!m_connection)
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const char name[] = "_NET_WM_MOVERESIZE";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, m_root), nullptr);
        if (atom && attributes) {
            m_atom = atom->atom;
            m_rootMask = attributes->your_event_mask;
            // Requests go to the root window for whoever watches its children's structure.
            const uint32_t mask = m_rootMask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(m_connection);
            qApp->installNativeEventFilter(this);
        }
        free(atom);
        free(attributes);
    }
    ~MoveRequests() override
    {
        if (!m_atom)
            return;
        qApp->removeNativeEventFilter(this);
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &m_rootMask);
        xcb_flush(m_connection);
    }
    // False when the display cannot be watched.
    bool watching() const { return m_atom != 0; }
    // The requests seen so far, once the ones under way arrived.
    int count()
    {
        QTest::qWait(200);
        return m_count;
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        constexpr uint32_t Move = 8;  // the direction of a move by the pointer
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            auto *request = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (request->type == m_atom) {
                m_count += request->format == 32 && request->data.data32[2] == Move;
                return true;  // seen only because the root is watched: not for the toolkit
            }
        }
        return false;
    }

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_atom = 0;
    uint32_t m_rootMask = 0;
    int m_count = 0;
};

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
