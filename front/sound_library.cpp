#include "front/sound_library.h"

#include <atomic>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace vz::front {
namespace {

std::atomic<int> g_messages{0};

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// ALSA's error handler: (file, line, function, err, fmt, ...).
void Swallow(const char*, int, const char*, int, const char*, ...) {
  g_messages.fetch_add(1, std::memory_order_relaxed);
}
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(ErrorHandler);
#endif

}  // namespace

void QuietSoundLibrary() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  static const bool done = [] {
    // The same library SDL loads later (one copy per process): its handler is shared. Kept
    // loaded for good, so the handler stays in place.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return false;
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set && set(&Swallow) == 0;
  }();
  (void)done;
#endif
}

int QuietedSoundLibraryMessages() {
  return g_messages.load(std::memory_order_relaxed);
}

}  // namespace vz::front
