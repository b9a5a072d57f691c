// Shared by the income tests: a fake platform over the shipped data and a room-like scene
// with the save service (and its pause saver), the mirror, the income parts and the offline
// time object kept across scenes; helpers to live through frames, pauses and returns.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/income/offline_earnings.h"
#include "game/income/passive_income.h"
#include "game/services/advertising.h"
#include "game/services/notification_system.h"
#include "game/state/player_data.h"
#include "game/state/pref_keys.h"
#include "game/state/save_points.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/clock.h"
#include "platform/fakes.h"
#include "platform/localization.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "scenes/idle_income.h"
#include "scenes/ui_kit.h"
#include "tests/support/runtime_fixture.h"

namespace vz::test {

class IncomeTest : public test_support::RuntimeFixture {
 protected:
  void SetUp() override {
    MakeRoot("vz-income");
    Install("it");
  }
  void Install(const std::string& lang) {
    Platform::Install(ShippedDataConfig(lang));
    mark_ = Fakes::LogMark();
  }

  static PlayerDataClass Record(int32_t room, int32_t smartphone, int32_t coins = 1000) {
    PlayerDataClass r;
    r.nickname = "Ada";
    r.roomLevel = room;
    r.smartphoneLevel = smartphone;
    r.coins = coins;
    r.likes = 10;
    r.followers = 20;
    return r;
  }

  // Writes `record`, then starts a runtime in a room-like scene (the offline time object is
  // made with it, as the boot scene makes it) and runs its first frame.
  void BootRoom(const PlayerDataClass& record) {
    std::string error;
    ASSERT_TRUE(SaveFile::Write(root_ + "/playerData.json", kSaveScrambleKey, record, &error))
        << error;
    StartRuntime(RoomScene(), true);
  }
  std::string RoomScene() {
    const std::string name = "income-room-" + std::to_string(++counter_);
    SceneManager::RegisterScene(name, [this] {
      if (!DateTime_Offline::Instance()) scenes::BuildOfflineTime();
      GameObject& saveObject = GameObject::Create("SaveSystem");
      save_ = &saveObject.AddComponent<JSON_LoadSaveSystem>();
      saveObject.AddComponent<SaveData_OnExit>().saveSystem = save_;
      GameObject& mirror = GameObject::Create("TempVar");
      tempVar_ = &mirror.AddComponent<TempVar_FromJsonClass>();
      tempVar_->loadSaveSystem = save_;
      parts_ = scenes::BuildRoomIncome(*tempVar_, *save_);
    });
    return name;
  }
  // A scene without an offline panel (the wardrobe, the loading screen).
  std::string EmptyScene() {
    const std::string name = "income-empty-" + std::to_string(++counter_);
    SceneManager::RegisterScene(name, [] { GameObject::Create("Nothing"); });
    return name;
  }
  void LoadScene(const std::string& name) {
    SceneManager::LoadScene(name);
    Frames(2);
  }

  // As the driver's `leave`: to the background, the wall clock moves, back, one frame.
  void Leave(double seconds) {
    runtime_->SetFocus(false);
    runtime_->SetPaused(true);
    Fakes::AdvanceClock(seconds);
    runtime_->SetPaused(false);
    runtime_->SetFocus(true);
    Frames(1);
  }
  void Quit() {
    runtime_->Quit();
    runtime_.reset();
  }

  PlayerDataClass ReadSave() { return ReadSaveFile(root_ + "/playerData.json"); }
  GameObject& panel() { return *parts_.offlinePanel; }
  GameObject* Child(const char* path) {
    Transform* t = panel().transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  std::string Shown(const char* path) {
    GameObject* go = Child(path);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text : "<missing>";
  }
  std::string LastLogin() { return Shown("OfflineBox/LastLoginText"); }
  std::array<std::string, 4> Amounts() {
    return {Shown("OfflineBox/OfflineViewsCard/ViewsOfflineText"),
            Shown("OfflineBox/OfflineCoinsCard/CoinsOfflineText"),
            Shown("OfflineBox/OfflineLikesCard/LikesOfflineText"),
            Shown("OfflineBox/OfflineFollowersCard/FollowersOfflineText")};
  }
  bool Active(const char* path) {
    GameObject* go = Child(path);
    return go && go->activeInHierarchy();
  }
  void Tap(const char* path) {
    GameObject* go = Child(path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_TRUE(go->activeInHierarchy()) << path;
    Button* b = go->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Click();
    Frames(1);
  }

  int counter_ = 0;
  JSON_LoadSaveSystem* save_ = nullptr;
  TempVar_FromJsonClass* tempVar_ = nullptr;
  scenes::RoomIncomeParts parts_;
};

}  // namespace vz::test
