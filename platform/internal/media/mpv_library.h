#pragma once
// libmpv, opened at run time. Linked in, its ~200 libraries would be loaded before main on every
// start, ahead of the player's first paint; opened on a thread of its own, that load overlaps the
// start-up work. Only the engine calls through it.

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <string>

#define MPV_LIBRARY_FUNCTIONS(X)                                                                     \
    X(mpv_create) X(mpv_initialize) X(mpv_terminate_destroy) X(mpv_set_option_string)                \
    X(mpv_set_property) X(mpv_set_property_string) X(mpv_get_property) X(mpv_observe_property)       \
    X(mpv_command) X(mpv_command_ret) X(mpv_wait_event) X(mpv_set_wakeup_callback)                   \
    X(mpv_free_node_contents) X(mpv_error_string) X(mpv_render_context_create)                      \
    X(mpv_render_context_free) X(mpv_render_context_render) X(mpv_render_context_update)            \
    X(mpv_render_context_set_update_callback)

struct MpvLibrary {
#define MPV_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
    MPV_LIBRARY_FUNCTIONS(MPV_LIBRARY_POINTER)
#undef MPV_LIBRARY_POINTER
    bool loaded = false;
    std::string error;  // why it did not load, in the loader's words
};

// Asks that the library be opened only once StartLoadingMpv is called (at most a second from the
// first call of Mpv): a load holds the dynamic loader, and the program's first paint must not
// wait for it.
void DeferLoadingMpv();
// Starts opening the library in the background; later calls do nothing.
void StartLoadingMpv();
// The library, once opened (waiting for a load in progress, or loading now); the same for the
// life of the process. When loaded is false, no pointer is set.
const MpvLibrary& Mpv();
