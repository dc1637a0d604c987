#pragma once
#include <mpv/client.h>
#include <mpv/stream_cb.h>

// libmpv's functions, opened when the player is first needed instead of when the program
// starts: libmpv's many libraries stay out of the scope every later symbol lookup runs
// through, and a machine without libmpv can still start the program and be told so.
struct MpvLibrary {
    decltype(&::mpv_create) create;
    decltype(&::mpv_initialize) initialize;
    decltype(&::mpv_terminate_destroy) terminate_destroy;
    decltype(&::mpv_set_option_string) set_option_string;
    decltype(&::mpv_command) command;
    decltype(&::mpv_command_async) command_async;
    decltype(&::mpv_get_property) get_property;
    decltype(&::mpv_get_property_async) get_property_async;
    decltype(&::mpv_set_property) set_property;
    decltype(&::mpv_set_property_async) set_property_async;
    decltype(&::mpv_set_property_string) set_property_string;
    decltype(&::mpv_observe_property) observe_property;
    decltype(&::mpv_wait_event) wait_event;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&::mpv_free_node_contents) free_node_contents;
    decltype(&::mpv_stream_cb_add_ro) stream_cb_add_ro;

    // Opens libmpv the first time it is asked for ($ZORBIDUD_LIBMPV names another file to
    // open); null when it is not installed or lacks a function.
    static const MpvLibrary *open();
};

// libmpv's functions, once a core exists (it was made through MpvLibrary::open()).
const MpvLibrary &Mpv();
