#pragma once

// How the launcher starts the client on the desktop's display. The player shows its
// picture in an X11 window, so on a Wayland desktop the client runs through XWayland.
enum class ClientPlatform {
    AsItIs,              // an X11 desktop, or a platform the user chose: nothing changed
    X11ThroughXWayland,  // a Wayland desktop with XWayland: Qt's X11 platform (xcb)
    NoXDisplay,          // a Wayland desktop without any X display: the client is not started
};

// The platform the client gets for these environment values (null when unset) and its
// command line: the user's choice (QT_QPA_PLATFORM, or "-platform name") always stands.
ClientPlatform ChooseClientPlatform(const char *waylandDisplay, const char *xDisplay,
                                    const char *qtPlatform, int argc, const char *const *argv);

// The one line the launcher says when it does not start the client for want of an X display.
extern const char NoXDisplayMessage[];
