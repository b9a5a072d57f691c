// `veravoz script`'s entry point: options, the fake platform, the headless frame runner.
#include "driver/cli.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "driver/session.h"
#include "engine/runtime.h"
#include "platform/files.h"

namespace vz::driver {

// Runs one script file from the command line on the fake platform and returns its exit code. The
// options are parsed and checked before anything is installed, so a mistake there costs only a
// message and the script error code. The data folder then completes the platform configuration,
// the platform is installed with it, and the hooks carry the frame step and the scenes into the
// session. Once Install has run, each return must go through Platform::Shutdown first.
int RunScriptCli(int argc, char** argv, std::function<void()> registerScenes,
                 std::string firstScene) {
  std::string program = argc > 0 ? argv[0] : "script";
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ScriptOptions o = ParseScriptOptions(args, false);
  if (o.error.empty()) o.error = CheckOptionFiles(o);
  if (!o.error.empty()) {
    std::cerr << program << ": " << o.error << "\n"
              << "usage: " << program
              << " FILE [--data-dir DIR] [--seed N] [--lang it|en] [--settings FILE] [--offline] "
                 "[--verbose]\n";
    return kExitScriptError;
  }
  o.platform.fake = true;
  // Outlives the platform: its destructor, which may delete the folder, runs after the Shutdown
  // calls below.
  ScriptDataFolder folder(o.platform);
  if (!folder.error().empty()) {
    std::cerr << program << ": " << folder.error() << "\n";
    return kExitScriptError;
  }
  Platform::Install(o.platform);
  // A script that cannot keep its data would test nothing of quit and restart.
  std::string data = Files::PersistentDataPath();
  if (!std::filesystem::is_directory(data) || access(data.c_str(), W_OK | X_OK) != 0) {
    std::cerr << program << ": cannot use the data folder \"" << data
              << "\" (see the messages above)\n";
    Platform::Shutdown();
    return kExitScriptError;
  }
  SessionHooks hooks;
  folder.Guard(hooks, std::cerr, program);
  hooks.runFrame = [](float dt) {
    Runtime::Current().Frame(dt);
    return true;
  };
  hooks.registerScenes = std::move(registerScenes);
  hooks.firstScene = std::move(firstScene);
  int code = RunScriptFile(o.scriptPath, hooks, std::cout, std::cerr, o.verbose);
  Platform::Shutdown();
  return code;
}

}  // namespace vz::driver
