// Shared by the result tests: a fake platform over the shipped data, a room-like scene with
// the save service, the mirror and the result panel, and helpers to draw a result with
// chosen draws.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/production/result_doubling.h"
#include "game/production/video_results.h"
#include "game/state/player_data.h"
#include "game/state/pref_keys.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/fakes.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "scenes/result_panel.h"
#include "scenes/ui_kit.h"
#include "tests/support/runtime_fixture.h"

namespace vz::test {

class ResultsTest : public test_support::RuntimeFixture {
 protected:
  void SetUp() override {
    MakeRoot("vz-results");
    Platform::Install(ShippedDataConfig());
    mark_ = Fakes::LogMark();
  }

  // Installs the platform again with `settingsJson` laid over the shipped settings.
  void InstallWithSettings(const std::string& settingsJson) {
    std::ofstream(root_ + "/test-settings.json") << settingsJson;
    PlatformConfig c = Platform::Config();
    c.settingsFile = root_ + "/test-settings.json";
    Platform::Install(c);
    mark_ = Fakes::LogMark();
  }

  // A scene with the save service, the mirror (loaded from `record`) and the result panel of
  // `record.roomLevel`; the first frame runs.
  void BootRoom(const PlayerDataClass& record) {
    WriteSaveFile(root_ + "/playerData.json", record);
    static int counter = 0;
    const std::string name = "results-test-" + std::to_string(++counter);
    const int room = record.roomLevel;
    SceneManager::RegisterScene(name, [this, room] {
      GameObject& saveObject = GameObject::Create("SaveSystem");
      save_ = &saveObject.AddComponent<JSON_LoadSaveSystem>();
      GameObject& mirror = GameObject::Create("TempVar");
      tempVar_ = &mirror.AddComponent<TempVar_FromJsonClass>();
      tempVar_->loadSaveSystem = save_;
      GameObject& canvas = scenes::ui::MakeCanvas("Canvas");
      parts_ = scenes::BuildResultPanel(canvas.transform(), room, *tempVar_, *save_);
    });
    StartRuntime(name, true);
  }

  // Opens the result panel of `category` with the draws given (views, coins, likes,
  // followers, comments, then the outcome 0..999).
  void Open(int category, std::array<float, 5> draws, int32_t outcome = 500) {
    for (float d : draws) Random::QueueFloat(d);
    Random::QueueInt(outcome);
    OpenWithoutDraws(category);
  }
  // For a result that draws nothing: no queued draw may be left for the chat.
  void OpenWithoutDraws(int category) {
    PlayerPrefs::SetInt(pref::SelectedCategory, category);
    parts_.panel->SetActive(true);
    parts_.object->SetActive(true);
    Frames(1);
  }

  PlayerDataClass ReadSave() { return ReadSaveFile(root_ + "/playerData.json"); }
  Reward_Script& reward() { return *parts_.reward; }
  const std::string& Shown(const char* path) {
    GameObject* go = parts_.panel->transform().Find(path)
                         ? &parts_.panel->transform().Find(path)->gameObject()
                         : nullptr;
    static const std::string none = "<missing>";
    if (!go) return none;
    Text* t = go->GetComponent<Text>();
    return t ? t->text : none;
  }
  std::string ViewsShown() { return Shown("Box/ViewsRow/ViewsText"); }
  std::string CoinsShown() { return Shown("Box/CoinsRow/CoinsText"); }
  std::string LikesShown() { return Shown("Box/LikesRow/LikesText"); }
  std::string FollowersShown() { return Shown("Box/FollowersRow/FollowersText"); }
  void Tap(Button* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->gameObject().activeInHierarchy()) << b->gameObject().name();
    b->Click();
    Frames(1);
  }

  JSON_LoadSaveSystem* save_ = nullptr;
  TempVar_FromJsonClass* tempVar_ = nullptr;
  scenes::ResultPanelParts parts_;
};

}  // namespace vz::test
