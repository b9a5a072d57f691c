// Under the sanitizers: a window opened and closed as the window tests do, with the same
// libraries kept loaded and the same suppressions, and then one leak of our own. The leak
// checker must still report it (the test expects this program to fail): the suppressions
// name only the system libraries' caches, never what our code allocates.
#include <cstdio>
#include <cstring>

#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "front/window.h"
#include "tests/front/pin_libraries.h"

namespace {
char* volatile leaked = nullptr;
}

int main() {
  vz::front_test::PinRuntimeLoadedLibraries();
  vz::SceneManager::RegisterScene(
      "Probe", [] { vz::GameObject::Create("Camera").AddComponent<vz::Camera>(); });
  {
    vz::Runtime runtime;
    runtime.Boot("Probe");
    vz::front::Window window;
    vz::front::WindowOptions o;
    o.pace = false;
    o.vsync = false;
    if (!window.Open(o)) {
      std::fprintf(stderr, "no display\n");
      return 0;  // not a leak: the test would pass for the wrong reason, so say so
    }
    window.RunFrame(1.0f / 60);
    window.Close();
  }
  leaked = new char[4096];
  std::memset(leaked, 1, 4096);
  leaked = nullptr;  // now unreachable
  return 0;
}
