// The `veravoz` executable: `play` opens the window, `script` runs a driver script headless,
// `export-save` / `import-save` move the save in and out as plain JSON (app/save_transfer).
// Pieces that other folders are still building are picked up as soon as their headers exist.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/save_transfer.h"
#include "driver/cli.h"
#include "driver/session.h"
#include "engine/runtime.h"
#include "platform/platform.h"
#include "sim/simulator.h"
#include "veravoz_build_info.h"

#if __has_include("scenes/registry.h")
#include "scenes/registry.h"
// When this is defined, RegisterScenes and FirstScene forward to the scene registry. Otherwise
// they turn into a no-op and an empty string, so their callers compile the same way in both cases.
#define VERAVOZ_HAVE_SCENES 1
#endif
#if __has_include("driver/game_commands.h")
#include "driver/game_commands.h"
#define VERAVOZ_HAVE_GAME_COMMANDS 1
#endif
#if __has_include("front/window.h")
#include "front/window.h"
// Without this macro, Play stops after its option checks with a message. The two includes below
// sit under the same condition because the icon painter is of use to the window alone.
#define VERAVOZ_HAVE_WINDOW 1
#include "app/equipment_icons.h"
#include "front/part_icons.h"
#endif

namespace {

// The start-up figure of `--frame-stats` counts from here, as early as the program can tell.
const std::chrono::steady_clock::time_point kStarted = std::chrono::steady_clock::now();

// Goes to stdout with status 0 for --help, and to stderr with an error status when no command is
// given. It is a plain literal that nothing ties to the parsers, so a changed option or exit
// status must be edited here by hand.
constexpr const char* kUsage =
    "usage: veravoz <command> [options]\n"
    "\n"
    "commands:\n"
    "  play [--frame-stats] [OPTIONS]          play in a window\n"
    "  play --script FILE [--fast] [OPTIONS]   play a driver script in the window as script\n"
    "                                          does (--fast: no pacing)\n"
    "  script FILE [OPTIONS]                   run a driver script headless, without --data-dir\n"
    "                                          in a fresh temporary folder (removed after);\n"
    "                                          exit 0 when every expect held, 1 at the first\n"
    "                                          that failed, 2 for a script that cannot be read\n"
    "                                          or understood\n"
    "  simulate [SIMULATE OPTIONS]             play a fresh install headless, as fast as the\n"
    "                                          machine allows, and print the pacing per room.\n"
    "                                          Exit 0 done, 1 the run failed, 2 wrong arguments\n"
    "  export-save FILE [--data-dir DIR]       write the save to FILE as plain, readable JSON\n"
    "  import-save FILE [--data-dir DIR]       check FILE (every field, of its type) and make it\n"
    "                                          the save; the current one is kept aside as\n"
    "                                          playerData.json.before-import-<time>. Exit 0 done,\n"
    "                                          1 refused (the first wrong field is named; nothing\n"
    "                                          is changed), 2 wrong arguments\n"
    "  --help                                  this text\n"
    "  --version                               the game's version\n"
    "\n"
    "options of play and script:\n"
    "  --data-dir DIR     persistent data folder (save, preferences, log); default\n"
    "                     $XDG_DATA_HOME/veravoz or ~/.local/share/veravoz for play, a\n"
    "                     temporary folder for a script. A save a script finds there is kept\n"
    "                     as playerData.json.before-script-<time> before its set-up changes it\n"
    "  --seed N           seed of the random source\n"
    "  --lang it|en       display language\n"
    "  --settings FILE    settings laid over the shipped data/settings.json\n"
    "  --offline          start without the connection and version checks (as the setting\n"
    "                     net.requireConnection false does)\n"
    "  --verbose          log lines also on stderr, script lines as they run\n"
    "\n"
    "simulate options:\n"
    "  --policy greedy|saver|casual   how the player spends (default greedy)\n"
    "  --days N                       calendar days to play, 1 to 3650 (default 14)\n"
    "  --hours-per-day H              hours of play a day, 0.05 to 20 (default 1)\n"
    "  --sessions-per-day K           sessions a day, 1 to 48 (default 1, casual 4)\n"
    "  --ads yes|no                   whether the player takes rewarded ads (default yes)\n"
    "  --seed N                       seed of the random source (default 1)\n"
    "  --until-room R                 stop as soon as room R (2 to 8) is reached\n"
    "  --out DIR                      write series.csv, rooms.csv and PNG plots into DIR\n"
    "  --data-dir DIR                 an empty folder for the install (default: a temporary\n"
    "                                 one, removed after)\n"
    "  --progress, --no-progress      a progress bar on stderr (default: when it is a terminal)\n";

// Keeps one signature whether or not the registry exists, because it is also passed as a callback
// to the script and simulate commands and to the session hooks. A windowed game without a script
// calls it directly.
void RegisterScenes() {
#ifdef VERAVOZ_HAVE_SCENES
  vz::scenes::RegisterGameScenes();
#endif
}

// The script and simulate commands evaluate this while building their arguments, before the
// RegisterScenes callback can run, so the name must not depend on registration having happened.
std::string FirstScene() {
#ifdef VERAVOZ_HAVE_SCENES
  return vz::scenes::FirstScene();
#else
  // Empty means there is no scene to boot. Play tests for it before creating a runtime.
  return {};
#endif
}

// SDL with neither display quietly falls back to a driver with no window, and the game would
// spin unseen; a video driver the user names is taken as meant (offscreen runs, kiosks).
bool HasDisplay() {
  // A variable that is set but empty counts as absent: with DISPLAY="" and
  // WAYLAND_DISPLAY=wayland-0 the first is passed over and the second gives true. Only the
  // presence of a value is checked, so opening the window can still fail later.
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(var); v && *v) return true;
  return false;
}

// Sets up in the order options, display, data folder, platform, window, game, and takes down in
// reverse. Returns ahead of Platform::Install have nothing to shut down; any exit added after it
// must call Platform::Shutdown.
int Play(const std::vector<std::string>& args) {
  vz::driver::ScriptOptions o = vz::driver::ParseScriptOptions(args, true);
  // Runs only when parsing succeeded, so the first error is the one reported.
  if (o.error.empty()) o.error = vz::driver::CheckOptionFiles(o);
  if (!o.error.empty()) {
    std::cerr << "veravoz play: " << o.error << " (see veravoz --help)\n";
    return vz::driver::kExitScriptError;
  }
#ifndef VERAVOZ_HAVE_WINDOW
  std::cerr
      << "veravoz play: not available yet (the window is not built); use `veravoz script FILE`\n";
  return vz::driver::kExitScriptError;
#else
  if (!HasDisplay()) {
    std::cerr << "veravoz play: no display found: run it from a desktop session, or use `veravoz "
                 "script FILE` headless\n";
    return 1;
  }
  // This one flag decides three things below: fake or real platform services, whether a script
  // data folder is made, and whether the window's own loop or the script drives the frames.
  const bool scripted = !o.scriptPath.empty();
  o.platform.fake = scripted;  // a script talks to the fakes, in the window as headless
  std::optional<vz::driver::ScriptDataFolder> folder;  // removed after the platform's shutdown
  if (scripted) {
    // Built before Install is given the same config, so a folder error can return with no platform
    // to shut down. Without a script the optional stays empty.
    folder.emplace(o.platform);
    if (!folder->error().empty()) {
      std::cerr << "veravoz play: " << folder->error() << "\n";
      return vz::driver::kExitScriptError;
    }
  }
  vz::Platform::Install(o.platform);
  // Registered before the window opens, so the painter is already there for the first picture the
  // window asks for.
  vz::front::SetSpritePainter(&vz::app::PaintEquipmentIcon);
  vz::front::Window window;
  vz::front::WindowOptions wo;
  wo.frameStats = o.frameStats;
  wo.started = kStarted;
  // --fast has to switch off both this and the pacing below: vsync alone would still hold a 60 Hz
  // display to about 60 frames a second.
  wo.vsync = !o.fast;
  wo.pace = !o.fast;  // real speed unless --fast
  if (!window.Open(wo)) {
    std::cerr << "veravoz play: cannot open the window (see the log); `veravoz script FILE` runs "
                 "headless\n";
    vz::Platform::Shutdown();
    return vz::driver::kExitScriptError;
  }
  // From here on both routes store their result in code instead of returning, so that the window
  // is closed and the platform shut down on each of them.
  int code = 0;
  if (!scripted) {
    RegisterScenes();
    if (FirstScene().empty()) {
      std::cerr << "veravoz play: the game's scenes are not available yet\n";
      code = vz::driver::kExitScriptError;
    } else {
      // The runtime must exist before AttachToRuntime, which takes no argument and has to find it
      // by itself, and the attachment comes before Boot so the first scene starts with the
      // platform connected. The block's scope destroys the runtime before the window closes and
      // the platform shuts down.
      vz::Runtime runtime;
      vz::Platform::AttachToRuntime();
      runtime.Boot(FirstScene());
      code = window.RunUntilClosed();
      runtime.Quit();
    }
  } else {
    // No Runtime is made on this route; RunScriptFile gets the hooks instead. They capture the
    // window by reference, which holds because they go out of scope before it does.
    vz::driver::SessionHooks hooks;
    hooks.runFrame = [&](float dt) { return window.RunFrame(dt, true); };
    hooks.screenshot = [&](const std::string& file) { window.RequestScreenshot(file); };
    hooks.registerScenes = RegisterScenes;
    hooks.firstScene = FirstScene();
    // Dereferencing folder is valid here because the same scripted flag filled it above.
    folder->Guard(hooks, std::cerr, "veravoz play");
    code = vz::driver::RunScriptFile(o.scriptPath, hooks, std::cout, std::cerr, o.verbose);
  }
  window.Close();  // prints the frame stats when asked
  vz::Platform::Shutdown();
  return code;
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef VERAVOZ_HAVE_GAME_COMMANDS
  // Done ahead of the dispatch, so the game's commands are known before any script line is read.
  vz::driver::RegisterGameCommands();
#endif
  // Besides reporting a missing command, this makes argv[1] valid and argv + 2 a legal start
  // below. With argc 2, argv + 2 equals argv + argc and the command gets an empty argument list.
  if (argc < 2) {
    std::cerr << kUsage;
    return vz::driver::kExitScriptError;
  }
  std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (command == "--version") {
    std::cout << "veravoz " << VERAVOZ_VERSION << "\n";
    return 0;
  }
  if (command == "script") {
    // RunScriptCli takes an argc/argv pair, so the command word becomes its program name. `veravoz
    // script a.vz --seed 3` has argc 5 and yields four entries: "veravoz script", "a.vz",
    // "--seed", "3". The array has no closing null pointer, so the count is its only bound, and
    // name must outlive the call because args[0] points into it.
    std::vector<char*> args(argv + 1, argv + argc);
    std::string name = "veravoz script";
    args[0] = name.data();
    return vz::driver::RunScriptCli(static_cast<int>(args.size()), args.data(), RegisterScenes,
                                    FirstScene());
  }
  if (command == "simulate")
    return vz::sim::RunSimulateCli(std::vector<std::string>(argv + 2, argv + argc), RegisterScenes,
                                   FirstScene());
  if (command == "play") return Play(std::vector<std::string>(argv + 2, argv + argc));
  if (command == "export-save")
    return vz::app::ExportSave(std::vector<std::string>(argv + 2, argv + argc));
  if (command == "import-save")
    return vz::app::ImportSave(std::vector<std::string>(argv + 2, argv + argc));
  std::cerr << "veravoz: unknown command \"" << command << "\" (see veravoz --help)\n";
  return vz::driver::kExitScriptError;
}
