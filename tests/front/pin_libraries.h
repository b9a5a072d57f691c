// SDL loads D-Bus (IME, screensaver), udev and GL at run time and unloads them at shutdown;
// keeping them loaded lets the leak checker name them, so their caches can be suppressed
// (lsan.supp). Call before the first window opens. tests/driver/app_cli.py preloads the same
// list for the executable.
#pragma once

#include <dlfcn.h>

namespace vz::front_test {

inline bool PinRuntimeLoadedLibraries() {
  // SDL also opens the X extension libraries itself and closes them at SDL_Quit: a cache one
  // of them keeps would then show as a leak of an unknown module.
  // Mesa's EGL comes in when the GLX context for the window surface fails (a late X error on a
  // loaded machine) and SDL falls back to GLES through EGL; it keeps each display it opened in
  // a list of its own, lost (a leak of an unknown module) once SDL unloads EGL. Pinning the
  // vendor library keeps that list; pinning the dispatching libEGL.so.1 from the start instead
  // crashes the leak checker's thread scan now and then.
  for (const char* lib :
       {"libdbus-1.so.3", "libudev.so.1", "libGL.so.1", "libGLX_mesa.so.0", "libEGL_mesa.so.0",
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libX11.so.6", "libXext.so.6",
        "libXcursor.so.1", "libXinerama.so.1", "libXi.so.6", "libXfixes.so.3", "libXrandr.so.2",
        "libXss.so.1", "libXrender.so.1", "libxkbcommon.so.0"})
    dlopen(lib, RTLD_NOW | RTLD_NODELETE);
  return true;
}

}  // namespace vz::front_test
