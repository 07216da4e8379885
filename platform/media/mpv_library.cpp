#include "media/mpv_library.h"

#include <dlfcn.h>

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

}  // namespace

void StartLoadingMpv() {
    std::call_once(g_started, [] { g_library = std::async(std::launch::async, Open).share(); });
}

const MpvLibrary& Mpv() {
    StartLoadingMpv();
    return *g_library.get();
}
