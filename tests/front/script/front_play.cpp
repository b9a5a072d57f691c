// `front_play SCRIPT [--data-dir DIR]`: a driver script played in the window over the
// front demo scene, as `veravoz play --script` plays the game: the driver feeds the input,
// the window runs and draws the frames and takes the screenshots.
#include <iostream>
#include <string>
#include <vector>

#include "driver/cli.h"
#include "driver/session.h"
#include "front/window.h"
#include "platform/platform.h"
#include "tests/front/demo_scene.h"
#include "tests/front/pin_libraries.h"

int main(int argc, char** argv) {
  vz::front_test::PinRuntimeLoadedLibraries();
  std::vector<std::string> args(argv + 1, argv + argc);
  vz::driver::ScriptOptions o = vz::driver::ParseScriptOptions(args, false);
  if (!o.error.empty()) {
    std::cerr << "front_play: " << o.error << "\n";
    return vz::driver::kExitScriptError;
  }
  o.platform.fake = true;
  vz::Platform::Install(o.platform);
  vz::front::Window window;
  vz::front::WindowOptions wo;
  wo.pace = false;
  wo.vsync = false;
  if (!window.Open(wo)) {
    vz::Platform::Shutdown();
    return vz::driver::kExitScriptError;
  }
  vz::driver::SessionHooks hooks;
  hooks.runFrame = [&](float dt) { return window.RunFrame(dt, true); };
  hooks.screenshot = [&](const std::string& file) { window.RequestScreenshot(file); };
  hooks.registerScenes = vz::front_demo::Register;
  hooks.firstScene = vz::front_demo::kScene;
  const int code = vz::driver::RunScriptFile(o.scriptPath, hooks, std::cout, std::cerr, o.verbose);
  window.Close();
  vz::Platform::Shutdown();
  return code;
}
