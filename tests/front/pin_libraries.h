// SDL loads D-Bus (IME, screensaver), udev and GL at run time and unloads them at shutdown;
// keeping them loaded lets the leak checker name them, so their caches can be suppressed
// (lsan.supp). Call before the first window opens.
#pragma once

#include <dlfcn.h>

namespace vz::front_test {

inline bool PinRuntimeLoadedLibraries() {
  for (const char* lib : {"libdbus-1.so.3", "libudev.so.1", "libGL.so.1", "libGLX_mesa.so.0",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_NODELETE);
  return true;
}

}  // namespace vz::front_test
