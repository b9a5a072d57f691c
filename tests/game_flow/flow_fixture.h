// Shared by the game-flow tests: a fake platform in fresh folders, a runtime, scenes built
// from a lambda or by name, and save-file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/state/player_data.h"
#include "game/state/save_system.h"
#include "platform/fakes.h"
#include "platform/localization.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "scenes/registry.h"
#include "tests/support/runtime_fixture.h"

namespace vz::test {

using test_support::WriteFile;

class FlowTest : public test_support::RuntimeFixture {
 protected:
  void SetUp() override {
    MakeRoot("vz-flow");
    // The shipped settings, with links the tests recognise.
    {
      std::ifstream in(VERAVOZ_SOURCE_DIR "/data/settings.json");
      nlohmann::json settings = nlohmann::json::parse(in);
      settings["links"] = {{"termsPage", "https://terms.test/"},
                           {"privacyPolicyPage", "https://privacy.test/"},
                           {"videoChannel", "https://video.test/"}};
      WriteFile(shipped() + "/settings.json", settings.dump(2));
    }
    WriteFile(
        shipped() + "/phrases.json",
        R"({"it": {"Colore": "Colore", "Modello": "Modello"}, "en": {"Colore": "Colour", "Modello": "Model"}})");
    // The game's own tables (timer bases, result ranges, chat lists) as shipped.
    for (const auto& entry : std::filesystem::directory_iterator(VERAVOZ_SOURCE_DIR "/data")) {
      const std::string file = entry.path().filename().string();
      if (entry.path().extension() != ".json" || file == "settings.json" ||
          file == "phrases.json" || file.rfind("playerData", 0) == 0 || file == "version.json")
        continue;
      std::filesystem::copy_file(entry.path(), shipped() + "/" + file);
    }
    PlayerDataClass tmplRecord;
    tmplRecord.roomLevel = 1;
    WriteSaveFile(shipped() + "/playerData.json", tmplRecord);
    if (HasFatalFailure()) return;
    PlatformConfig c;
    c.dataDir = root_ + "/data";
    c.shippedDataDir = shipped();
    c.fake = true;
    c.seed = 11;
    c.lang = "it";
    Platform::Install(c);
    scenes::RegisterGameScenes();
    mark_ = Fakes::LogMark();
  }

  // Boots a scene whose objects `build` creates; the first frame runs (Awake/OnEnable/Start).
  void Boot(std::function<void()> build) {
    static int counter = 0;
    const std::string name = "flow-test-" + std::to_string(++counter);
    SceneManager::RegisterScene(name, std::move(build));
    BootScene(name);
  }
  void BootScene(const std::string& name) { StartRuntime(name, false); }
  // Runs frames until the active scene is `name` (at most `limit` frames); false if it never is.
  bool RunUntilScene(std::string_view name, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (SceneManager::GetActiveSceneName() == name) return true;
      runtime_->Frame(kFrame);
    }
    return SceneManager::GetActiveSceneName() == name;
  }

  std::string shipped() const { return root_ + "/shipped"; }
  std::string savePath() const { return root_ + "/data/playerData.json"; }
  void WriteSave(const PlayerDataClass& r) { WriteSaveFile(savePath(), r); }
  PlayerDataClass ReadSave() { return ReadSaveFile(savePath()); }
};

}  // namespace vz::test
