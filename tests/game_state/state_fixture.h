// Shared by the game-state tests: a fake platform in fresh folders (data/ and shipped/ with a
// scrambled template), a runtime, scenes built from a lambda, and save-file helpers.
#pragma once

#include <gtest/gtest.h>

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
#include "tests/support/runtime_fixture.h"

namespace vz::test {

using test_support::WriteFile;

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

class StateTest : public test_support::RuntimeFixture {
 protected:
  void SetUp() override {
    MakeRoot("vz-state");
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

  // Boots a scene whose objects `build` creates; the first frame runs (Awake/OnEnable/Start).
  void Boot(std::function<void()> build) {
    static int counter = 0;
    const std::string name = "state-test-" + std::to_string(++counter);
    SceneManager::RegisterScene(name, std::move(build));
    StartRuntime(name, false);
  }

  std::string data() const { return root_ + "/data"; }
  std::string shipped() const { return root_ + "/shipped"; }
  std::string savePath() const { return data() + "/playerData.json"; }

  void WriteSave(const PlayerDataClass& r) { WriteFile(savePath(), Scrambled(SerializeRecord(r))); }
  PlayerDataClass ReadSave() { return ReadSaveFile(savePath()); }

  std::string templateJson_;
};

}  // namespace vz::test
