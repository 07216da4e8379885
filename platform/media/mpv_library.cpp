#include "platform/internal/media/mpv_library.h"


#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

namespace {

// The run-time package's name for the library whose API the headers describe.
constexpr const char* kLibraryName = "libmpv.so.2";

MpvLibrary* Open() {
    auto* library = new MpvLibrary;  // kept for the life of the process, as the library itself
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        library->error = dlerror();
        return library;
    }
    bool complete = true;
#define MPV_LIBRARY_RESOLVE(name)                                                                    \
    library->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                       \
    if (!library->name) complete = false;
    MPV_LIBRARY_FUNCTIONS(MPV_LIBRARY_RESOLVE)
#undef MPV_LIBRARY_RESOLVE
    if (!complete) {
        *library = MpvLibrary{};
        library->error = std::string(kLibraryName) + " lacks functions this program calls";
        return library;
    }
    library->loaded = true;
    return library;
}

std::once_flag g_started;
std::shared_future<MpvLibrary*> g_library;

std::mutex g_deferLock;
std::condition_variable g_deferEnded;
bool g_deferred = false;

}  // namespace

void DeferLoadingMpv() {
    std::lock_guard<std::mutex> hold(g_deferLock);
    g_deferred = true;
}

void StartLoadingMpv() {
    std::call_once(g_started, [] { g_library = std::async(std::launch::async, Open).share(); });
    {
        std::lock_guard<std::mutex> hold(g_deferLock);
        g_deferred = false;
    }
    g_deferEnded.notify_all();
}

const MpvLibrary& Mpv() {
    {
        // A window that never paints must not keep the engine waiting: a second is the most.
        std::unique_lock<std::mutex> hold(g_deferLock);
        g_deferEnded.wait_for(hold, std::chrono::seconds(1), [] { return !g_deferred; });
    }
    StartLoadingMpv();
    return *g_library.get();
}
