// Shared by the game-state tests: a fake platform in fresh folders (data/ and shipped/ with a
// scrambled template), a runtime, scenes built from a lambda, and save-file helpers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/state/player_data.h"
#include "game/state/save_system.h"
#include "platform/fakes.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/prefs.h"

namespace vz::test {

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::string Scrambled(const std::string& json) {
  std::string out;
  EXPECT_TRUE(ScrambleJsonText(json, kSaveScrambleKey, out));
  return out;
}

// A component whose Update runs a test's code.
class Poke : public Component {
 public:
  VZ_COMPONENT(Poke)
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

class StateTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vz-state-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    WriteFile(shipped() + "/settings.json", R"({"net": {"probeUrl": "https://probe.test/",
      "versionUrl": "https://version.test/version.json"}, "links": {"gameStorePage": "https://store.test/game"}})");
    WriteFile(shipped() + "/phrases.json", R"({"it": {}, "en": {}})");
    PlayerDataClass tmplRecord;
    tmplRecord.coins = 100;
    tmplRecord.roomLevel = 1;
    tmplRecord.smartphoneLevel = tmplRecord.internetLevel = tmplRecord.entertainmentLevel = 1;
    templateJson_ = SerializeRecord(tmplRecord);
    WriteFile(shipped() + "/playerData.json", Scrambled(templateJson_));
    PlatformConfig c;
    c.dataDir = data();
    c.shippedDataDir = shipped();
    c.fake = true;
    c.seed = 3;
    Platform::Install(c);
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
    const std::string name = "state-test-" + std::to_string(++counter);
    SceneManager::RegisterScene(name, std::move(build));
    runtime_ = std::make_unique<Runtime>();
    runtime_->Boot(name);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->Frame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  std::string data() const { return root_ + "/data"; }
  std::string shipped() const { return root_ + "/shipped"; }
  std::string savePath() const { return data() + "/playerData.json"; }

  void WriteSave(const PlayerDataClass& r) { WriteFile(savePath(), Scrambled(SerializeRecord(r))); }
  PlayerDataClass ReadSave() {
    PlayerDataClass r;
    std::string error;
    EXPECT_TRUE(SaveFile::Read(savePath(), kSaveScrambleKey, r, &error)) << error;
    return r;
  }
  bool Logged(std::string_view text) const { return Fakes::LogContainsSince(mark_, text); }

  std::string root_;
  std::string templateJson_;
  size_t mark_ = 0;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace vz::test
