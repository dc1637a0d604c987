#include "shell/StayOnTop.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace {

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

// The window manager's states that keep a window above the others.
struct AboveStates {
    xcb_atom_t netWmState, above, staysOnTop;
    explicit AboveStates(xcb_connection_t *connection)
        : netWmState(atom(connection, "_NET_WM_STATE")), above(atom(connection, "_NET_WM_STATE_ABOVE")),
          staysOnTop(atom(connection, "_NET_WM_STATE_STAYS_ON_TOP"))
    {
    }
};

// A window the window manager shows: it is asked to add or remove the states.
void askWindowManager(xcb_connection_t *connection, xcb_window_t window, bool onTop)
{
    const AboveStates states(connection);
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = states.netWmState;
    request.data.data32[0] = onTop ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    request.data.data32[1] = states.above;
    request.data.data32[2] = states.staysOnTop;
    request.data.data32[3] = 1;  // from a normal application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(connection);
}

// A window not shown yet: the states are written on it, for the window manager to read
// when the window maps.
void writeStates(xcb_connection_t *connection, xcb_window_t window, bool onTop)
{
    const AboveStates states(connection);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, states.netWmState, XCB_ATOM_ATOM, 0, 1024), nullptr);
    std::vector<xcb_atom_t> kept;
    if (reply && reply->format == 32) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            if (values[i] != states.above && values[i] != states.staysOnTop)
                kept.push_back(values[i]);
    }
    free(reply);
    if (onTop) {
        kept.push_back(states.above);
        kept.push_back(states.staysOnTop);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, states.netWmState, XCB_ATOM_ATOM, 32,
                        uint32_t(kept.size()), kept.data());
    xcb_flush(connection);
}

} // namespace

StayOnTop::StayOnTop(QWidget *window)
    : QObject(window), m_window(window)
{
    followMaps();
}

void StayOnTop::followMaps()
{
    // The window manager forgets the states of a window it no longer shows: they are asked
    // for again each time the window maps. The toolkit tells of the showing before it asks
    // for the map, and the window manager ignores a request about a window it does not
    // manage, so the request waits for the map to be on its way.
    QWindow *handle = m_window->windowHandle();
    if (!handle || handle == m_followed)
        return;
    m_followed = handle;
    connect(handle, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible)
            QMetaObject::invokeMethod(this, &StayOnTop::askAgainIfShown, Qt::QueuedConnection);
    });
}

void StayOnTop::askAgainIfShown()
{
    xcb_connection_t *connection = x11Connection();
    if (connection && isOn() && m_window->isVisible())
        askWindowManager(connection, xcb_window_t(m_window->windowHandle()->winId()), true);
}

bool StayOnTop::isOn() const
{
    return m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void StayOnTop::set(bool onTop)
{
    if (isOn() == onTop)
        return;
    // The widget's flag records the state; the native window keeps its flags.
    Qt::WindowFlags flags = m_window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    m_window->overrideWindowFlags(flags);
    QWindow *handle = m_window->windowHandle();
    if (!handle)
        return;  // the native window takes the flag when it is made
    followMaps();
    xcb_connection_t *connection = x11Connection();
    if (!connection) {
        handle->setFlags(flags);
        return;
    }
    if (m_window->isVisible())
        askWindowManager(connection, xcb_window_t(handle->winId()), onTop);
    else
        writeStates(connection, xcb_window_t(handle->winId()), onTop);
}

