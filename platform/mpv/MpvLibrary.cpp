/*
 * Opens libmpv at run time with dlopen and fills one static table of its function pointers through
 * dlsym. open() runs Load() only once and keeps its answer, null included, so a failed open is not
 * tried again. Mpv() dereferences that answer unchecked, so it may be called only once open() has
 * returned non-null. Failures print their reason to stderr.
 */
#include "platform/mpv/MpvLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

// Two steps so that the argument is macro-expanded before it is turned into text: the library name
// gets ZORB_LIBMPV_MAJOR's value, not the word itself.
#define ZORB_TEXT(x) #x
#define ZORB_NUMBER_TEXT(x) ZORB_TEXT(x)

namespace {

template <typename Function>
bool Resolve(void *library, const char *name, Function &function)
{
    // A name libmpv lacks leaves the pointer null and gives false.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const MpvLibrary *Load()
{
    const char *chosen = std::getenv("ZORBIDUD_LIBMPV");
    const char *file = chosen && *chosen ? chosen : "libmpv.so." ZORB_NUMBER_TEXT(ZORB_LIBMPV_MAJOR);
    // RTLD_NOW resolves every symbol now, so a broken library fails here and not at a later call;
    // RTLD_LOCAL keeps libmpv's symbols out of the global lookup scope.
    void *library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "player: %s\n", dlerror());
        return nullptr;
    }
    static MpvLibrary functions;
    MpvLibrary &f = functions;  // short, for the list below
    // The && chain stops at the first missing name; the remaining fields stay null, but the table
    // is then never returned.
    const bool complete = Resolve(library, "mpv_create", f.create) && Resolve(library, "mpv_initialize", f.initialize)
                          && Resolve(library, "mpv_terminate_destroy", f.terminate_destroy)
                          && Resolve(library, "mpv_set_option_string", f.set_option_string)
                          && Resolve(library, "mpv_command", f.command) && Resolve(library, "mpv_command_async", f.command_async)
                          && Resolve(library, "mpv_get_property", f.get_property)
                          && Resolve(library, "mpv_get_property_async", f.get_property_async)
                          && Resolve(library, "mpv_set_property", f.set_property)
                          && Resolve(library, "mpv_set_property_async", f.set_property_async)
                          && Resolve(library, "mpv_set_property_string", f.set_property_string)
                          && Resolve(library, "mpv_observe_property", f.observe_property)
                          && Resolve(library, "mpv_wait_event", f.wait_event)
                          && Resolve(library, "mpv_set_wakeup_callback", f.set_wakeup_callback)
                          && Resolve(library, "mpv_free_node_contents", f.free_node_contents)
                          && Resolve(library, "mpv_stream_cb_add_ro", f.stream_cb_add_ro);
    if (!complete) {
        std::fprintf(stderr, "player: %s lacks a function the player needs\n", file);
        return nullptr;
    }
    return &functions;
}

} // namespace

const MpvLibrary *MpvLibrary::open()
{
    // A function-local static, so Load() runs once even when several threads ask at the same
    // moment.
    static const MpvLibrary *const loaded = Load();
    return loaded;
}

const MpvLibrary &Mpv()
{
    return *MpvLibrary::open();
}
