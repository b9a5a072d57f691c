// Shared by the economy tests: a fake platform over the shipped data, and a room-like scene with
// the save service, the mirror (loaded from a chosen record), the amount formatter and the
// economy's panels; the game's other scenes are registered, so a room move reaches the loading
// screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/economy/room_unlocking.h"
#include "game/economy/upgrade_prices.h"
#include "game/economy/upgrade_tab.h"
#include "game/flow/amount_format.h"
#include "game/income/extra_coins.h"
#include "game/state/player_data.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/fakes.h"
#include "platform/platform.h"
#include "scenes/registry.h"
#include "scenes/ui_kit.h"
#include "scenes/upgrade_panels.h"
#include "tests/support/runtime_fixture.h"

namespace vz::test {

class EconomyTest : public test_support::RuntimeFixture {
 protected:
  void SetUp() override {
    MakeRoot("vz-economy");
    Platform::Install(ShippedDataConfig());
    scenes::RegisterGameScenes();
    mark_ = Fakes::LogMark();
  }

  static PlayerDataClass Record(int room, int32_t coins) {
    PlayerDataClass r;
    r.nickname = "Ada";
    r.roomLevel = room;
    r.coins = coins;
    r.smartphoneLevel = 1;
    r.internetLevel = 1;
    r.entertainmentLevel = 1;
    return r;
  }

  // The scene: save service, mirror loaded from `record`, formatter and the economy's panels.
  // `adjust` may change the panels' assets before the scene comes alive.
  void Boot(const PlayerDataClass& record,
            std::function<void(scenes::UpgradeTabParts&, scenes::RoomUnlockParts&)> adjust = {}) {
    WriteSave(record);
    static int counter = 0;
    const std::string name = "economy-test-" + std::to_string(++counter);
    SceneManager::RegisterScene(name, [this, adjust] {
      GameObject& saveObject = GameObject::Create("SaveSystem");
      save_ = &saveObject.AddComponent<JSON_LoadSaveSystem>();
      GameObject& mirror = GameObject::Create("TempVar");
      tempVar_ = &mirror.AddComponent<TempVar_FromJsonClass>();
      tempVar_->loadSaveSystem = save_;
      GameObject& canvas = scenes::ui::MakeCanvas("Canvas");
      formatter_ = &canvas.AddComponent<MostraImportiConLettere>();
      const scenes::EconomyRefs refs{tempVar_, save_, formatter_};
      tab_ = scenes::BuildUpgradeTab(canvas.transform(), refs);
      rooms_ = scenes::BuildRoomUnlockPanel(canvas.transform(), refs);
      coins_ = scenes::BuildInsufficientCoinsPanel(canvas.transform(), refs);
      tab_.cost->moneteInsufficientiPanel = coins_.panel;
      rooms_.script->moneteInsufficientiPanel = coins_.panel;
      if (adjust) adjust(tab_, rooms_);
    });
    StartRuntime(name, true);
  }

  void WriteSave(const PlayerDataClass& record) {
    WriteSaveFile(root_ + "/playerData.json", record);
  }

  // Opens the panel and lets its first frame run.
  void Open(GameObject* panel) {
    panel->SetActive(true);
    Frames(1);
  }

  PlayerDataClass ReadSave() { return ReadSaveFile(root_ + "/playerData.json"); }

  GameObject* Find(GameObject* under, const std::string& path) {
    Transform* t = under->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  // An object of the tab by name, searched below its content.
  GameObject& TabObject(const std::string& name) {
    GameObject* go = FindNamed(tab_.panel->transform(), name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
  }
  static GameObject* FindNamed(Transform& t, const std::string& name) {
    if (t.gameObject().name() == name) return &t.gameObject();
    for (size_t i = 0; i < t.childCount(); ++i)
      if (GameObject* g = FindNamed(t.GetChild(i), name)) return g;
    return nullptr;
  }

  JSON_LoadSaveSystem* save_ = nullptr;
  TempVar_FromJsonClass* tempVar_ = nullptr;
  MostraImportiConLettere* formatter_ = nullptr;
  scenes::UpgradeTabParts tab_;
  scenes::RoomUnlockParts rooms_;
  scenes::InsufficientCoinsParts coins_;
};

}  // namespace vz::test
