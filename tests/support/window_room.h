// A room of the game in a real window, for the window tests that count what its frames cost:
// a fake platform in a fresh folder (set prefs on it before Open), the save, the room booted
// with the platform attached, and a window drawing as fast as it can. Everything is closed and
// removed again when it goes out of scope.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime.h"
#include "front/window.h"
#include "game/state/player_data.h"
#include "game/state/save_system.h"
#include "platform/platform.h"
#include "scenes/registry.h"
#include "tests/support/temp_dir.h"

namespace vz::test_support {

class WindowRoom {
 public:
  explicit WindowRoom(const std::string& folderPrefix, std::optional<uint64_t> seed = {})
      : dir_(MakeTempDir(folderPrefix)) {
    PlatformConfig config;
    config.dataDir = dir_.string();
    config.fake = true;
    if (seed) config.seed = *seed;
    Platform::Install(config);
  }
  WindowRoom(const WindowRoom&) = delete;
  WindowRoom& operator=(const WindowRoom&) = delete;
  ~WindowRoom() {
    window.Close();
    if (runtime_) {
      runtime_->Quit();
      runtime_.reset();
    }
    Platform::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Writes `record` as the save, boots `scene` and opens the window; "" or what went wrong.
  std::string Open(const PlayerDataClass& record, const std::string& scene) {
    if (!SaveFile::Write(JSON_LoadSaveSystem::SavePath(), kSaveScrambleKey, record, nullptr))
      return "the save could not be written";
    scenes::RegisterGameScenes();
    runtime_ = std::make_unique<Runtime>();
    Platform::AttachToRuntime();
    runtime_->Boot(scene);
    front::WindowOptions o;
    o.pace = false;
    o.vsync = false;
    if (!window.Open(o)) return "no display: run under xvfb-run";
    return "";
  }

  front::Window window;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace vz::test_support
