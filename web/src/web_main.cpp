// The game in a browser page: the same window, runtime and scenes as `veravoz play`, driven by
// the browser's frame callback instead of a loop, with the save folder in IndexedDB (IDBFS,
// mounted and loaded by pre.js before main runs). The page (web/site/index.html) makes sure
// only one tab runs the game.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/equipment_icons.h"
#include "driver/cli.h"
#include "driver/game_commands.h"
#include "driver/session.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "front/part_icons.h"
#include "front/window.h"
#include "game/state/save_system.h"
#include "platform/platform.h"
#include "scenes/registry.h"

namespace {

struct Game {
  vz::front::Window window;
  std::unique_ptr<vz::Runtime> runtime;
  bool running = false;
};
Game* game = nullptr;

// Writes under /save reach IndexedDB only through a sync; pre.js runs one after any frame
// that changed a file there and tells when the transaction completed.
void SyncSave(bool now) {
  // With the count of the writes so far: the sync that starts next covers them.
  EM_ASM({ Module.vzSyncSave($0, $1); }, now ? 1 : 0,
         static_cast<double>(vz::SaveHealth::writes()));
}

void Stop() {
  if (!game || !game->running) return;
  game->running = false;
  emscripten_cancel_main_loop();
  game->runtime->Quit();
  game->window.Close();
  vz::Platform::Shutdown();
  SyncSave(true);
  EM_ASM({ Module.vzStopped(); });
}

void Frame() {
  if (!game || !game->running) return;
  if (!game->window.RunFrame()) {
    Stop();
    return;
  }
  static bool first = true;
  if (first) {  // the first frame drawn, from the navigation's start (the benchmark reads it)
    first = false;
    EM_ASM({ Module.vzFirstFrameMs = performance.now(); });
  }
  SyncSave(false);
}

// Hidden pages get no frame callbacks: run the frame that sees the window hidden (the game's
// pause: save point, stored times) right away, and store the save before the browser may
// freeze or close the page.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (game && game->running && e->hidden) {
    // The next sync to start carries the pause's save: it says when it is stored.
    EM_ASM({ Module.vzPauseComing(); });
    Frame();
    SyncSave(true);
  }
  return EM_FALSE;
}

const char* OnBeforeUnload(int, const void*, void*) {
  if (game && game->running) {
    Frame();
    SyncSave(true);
  }
  return nullptr;
}

// The page address's parameter NAME; nullopt when the address has none.
std::optional<std::string> PageArg(const char* name) {
  char* v = reinterpret_cast<char*>(EM_ASM_INT(
      {
        const v = Module.vzArg(UTF8ToString($0));
        return v === null ? 0 : stringToNewUTF8(v);
      },
      name));
  if (!v) return std::nullopt;
  std::string s(v);
  free(v);
  return s;
}

}  // namespace

// The page hands a command line over as one argument a line.
static std::vector<std::string> CommandLine(const char* first, const char* args) {
  std::vector<std::string> words{first};
  std::string cur;
  for (const char* p = args; *p; ++p) {
    if (*p == '\n') {
      words.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) words.push_back(cur);
  return words;
}

extern "C" {
void vz_web_sdl_deps();  // web/src/library.js

// A driver script run headless in the page (the `?script=` parameter and the browser tests):
// `args` is the command line of `veravoz script` after the subcommand, one argument a line.
EMSCRIPTEN_KEEPALIVE int vz_web_run_script(const char* args) {
  std::vector<std::string> words = CommandLine("veravoz script", args);
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  const int code = vz::driver::RunScriptCli(static_cast<int>(argv.size()), argv.data(),
                                            vz::scenes::RegisterGameScenes,
                                            vz::scenes::FirstScene());
  std::cout.flush();
  std::cerr.flush();
  return code;
}

// A driver script played in the page's window, as `veravoz play --script FILE --fast
// --frame-stats` does on the desktop (the benchmark, web/bench): `args` as for
// vz_web_run_script (FILE first, then --data-dir DIR ...). Prints the frame stats.
EMSCRIPTEN_KEEPALIVE int vz_web_play_script(const char* args) {
  std::vector<std::string> words = CommandLine("play", args);
  std::vector<std::string> rest(words.begin() + 2, words.end());
  vz::driver::ScriptOptions o = vz::driver::ParseScriptOptions(rest, true);
  if (!o.error.empty()) {
    std::cerr << "play: " << o.error << "\n";
    return vz::driver::kExitScriptError;
  }
  o.platform.fake = true;
  vz::Platform::Install(o.platform);
  vz::front::SetSpritePainter(&vz::app::PaintEquipmentIcon);
  vz::front::Window window;
  vz::front::WindowOptions wo;
  wo.frameStats = true;
  wo.vsync = false;
  wo.pace = false;
  if (!window.Open(wo)) return vz::driver::kExitScriptError;
  vz::driver::SessionHooks hooks;
  hooks.runFrame = [&](float dt) { return window.RunFrame(dt, true); };
  hooks.registerScenes = vz::scenes::RegisterGameScenes;
  hooks.firstScene = vz::scenes::FirstScene();
  const int code = vz::driver::RunScriptFile(words[1], hooks, std::cout, std::cerr, false);
  window.Close();
  vz::Platform::Shutdown();
  std::cout.flush();
  return code;
}

// 1 while the game runs in the page, 0 before it started or after it quit.
EMSCRIPTEN_KEEPALIVE int vz_web_state() {
  return game && game->running ? 1 : 0;
}

// Called by pre.js when a save sync to IndexedDB ended: a save point is done only now, so the
// save service's health (the "progress cannot be saved" notice) follows the storage, not the
// in-memory write before it.
EMSCRIPTEN_KEEPALIVE void vz_web_save_synced(int ok, int quota, int pause, double writes) {
  if (ok) {
    vz::SaveHealth::Confirmed(static_cast<uint64_t>(writes));
    if (pause) vz::Debug::Log("web: the pause's save is stored in the browser's storage");
    return;
  }
  vz::Debug::LogError("web: the save could not be stored in the browser's storage");
  // The notice names a full store as a full disk.
  vz::SaveHealth::Failed(quota ? std::strerror(ENOSPC) : "the browser's storage refused it");
  if (pause) vz::Debug::LogError("web: the pause's save is not stored in the browser's storage");
}
}

int main() {
  vz_web_sdl_deps();
  vz::driver::RegisterGameCommands();
  if (PageArg("script")) {
    // Script pages run scripts on demand (vz_web_run_script); no game is started.
    EM_ASM({ Module.vzReady(); });
    return 0;
  }
  vz::PlatformConfig config;
  config.dataDir = "/save/veravoz";
  config.settingsFile = "/web/settings.json";
  config.lang = PageArg("lang").value_or("");
  if (config.lang != "it" && config.lang != "en") config.lang.clear();
  vz::Platform::Install(config);
  vz::SaveHealth::SetStorageConfirms(true);  // a save is done when IndexedDB has it
  vz::front::SetSpritePainter(&vz::app::PaintEquipmentIcon);
  game = new Game;
  vz::front::WindowOptions wo;
  wo.vsync = true;
  wo.pace = false;  // the browser paces the frames
  if (!game->window.Open(wo)) {
    EM_ASM({ Module.vzFailed("window"); });
    return 1;
  }
  vz::scenes::RegisterGameScenes();
  game->runtime = std::make_unique<vz::Runtime>();
  vz::Platform::AttachToRuntime();
  game->runtime->Boot(vz::scenes::FirstScene());
  game->running = true;
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_beforeunload_callback(nullptr, OnBeforeUnload);
  EM_ASM({ Module.vzReady(); });
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
