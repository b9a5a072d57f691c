// Shared by the shell tests: the game-flow fixture (fake platform, runtime, scenes from a
// lambda) with the shipped phrase table and settings, and small scene helpers.
#pragma once

#include <filesystem>
#include <string>

#include "../game_flow/flow_fixture.h"
#include "engine/ui.h"
#include "platform/settings.h"

namespace vz::test {

class ShellTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // The real phrases and links: the shell shows what the player reads.
    std::filesystem::copy_file(VERAVOZ_SOURCE_DIR "/data/phrases.json", shipped() + "/phrases.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(VERAVOZ_SOURCE_DIR "/data/settings.json",
                               shipped() + "/settings.json",
                               std::filesystem::copy_options::overwrite_existing);
    for (const char* tips : {"tips_it.json", "tips_en.json"})
      std::filesystem::copy_file(std::string(VERAVOZ_SOURCE_DIR "/data/") + tips,
                                 shipped() + "/" + tips,
                                 std::filesystem::copy_options::overwrite_existing);
    PlatformConfig c = Platform::Config();
    Platform::Install(c);
    scenes::RegisterGameScenes();
    mark_ = Fakes::LogMark();
  }

  static GameObject& Object(const char* name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent);
  }
  static GameObject& UiObject(const char* name, Transform* parent = nullptr) {
    GameObject& go = GameObject::Create(name, parent);
    go.AddComponent<RectTransform>();
    return go;
  }
  void Back() {
    runtime_->PressBack();
    Frames(1);
  }
};

}  // namespace vz::test
