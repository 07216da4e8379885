#include "platform/media/sound_libraries.h"

#include <dlfcn.h>

#include <cstdlib>

namespace {

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void PrepareSoundLibraries() {
    // A user who asked for PipeWire's log keeps it.
    setenv("PIPEWIRE_DEBUG", "0", 0);
    // The mixer's icon for the player's stream: its name as the desktop entry gives it.
    setenv("PULSE_PROP", "application.icon_name='ondelle'", 0);
}

void QuietSoundLibraries() {
    // Only if the engine brought it: the player does not load ALSA for its own sake.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
    dlclose(alsa);
}
