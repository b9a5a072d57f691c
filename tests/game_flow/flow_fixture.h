// Shared by the game-flow tests: a fake platform in fresh folders, a runtime, scenes built
// from a lambda or by name, and save-file helpers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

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

namespace vz::test {

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class FlowTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vz-flow-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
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
    std::string scrambled;
    ASSERT_TRUE(ScrambleJsonText(SerializeRecord(tmplRecord), kSaveScrambleKey, scrambled));
    WriteFile(shipped() + "/playerData.json", scrambled);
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

  void TearDown() override {
    if (runtime_) {
      runtime_->Quit();
      runtime_.reset();
    }
    Platform::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Boots a scene whose objects `build` creates; the first frame runs (Awake/OnEnable/Start).
  void Boot(std::function<void()> build) {
    static int counter = 0;
    const std::string name = "flow-test-" + std::to_string(++counter);
    SceneManager::RegisterScene(name, std::move(build));
    BootScene(name);
  }
  void BootScene(const std::string& name) {
    runtime_ = std::make_unique<Runtime>();
    runtime_->Boot(name);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->Frame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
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
  void WriteSave(const PlayerDataClass& r) {
    std::string scrambled;
    ASSERT_TRUE(ScrambleJsonText(SerializeRecord(r), kSaveScrambleKey, scrambled));
    WriteFile(savePath(), scrambled);
  }
  PlayerDataClass ReadSave() {
    PlayerDataClass r;
    std::string error;
    EXPECT_TRUE(SaveFile::Read(savePath(), kSaveScrambleKey, r, &error)) << error;
    return r;
  }
  bool Logged(std::string_view text) const { return Fakes::LogContainsSince(mark_, text); }
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const std::string& line : Fakes::LogLinesSince(mark_))
      if (line.find("[error]") != std::string::npos) errors.push_back(line);
    return errors;
  }

  std::string root_;
  size_t mark_ = 0;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace vz::test
