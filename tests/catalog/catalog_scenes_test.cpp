// Each room the game boots, driven as a script drives it: its scene is the catalog's, the
// driver finds every category's and track's objects under the catalog's names, the mirror
// holds every track's level under the catalog's field names, and each room's sheet is a class
// of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/commands.h"
#include "driver/game_commands.h"
#include "driver/session.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/catalog/catalog.h"
#include "game/economy/upgrade_tab.h"
#include "game/production/room_sheets.h"
#include "platform/platform.h"
#include "scenes/registry.h"
#include "tests/support/game_hooks.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

using catalog::kCategories;
using catalog::kRooms;
using catalog::kTracks;

using test_support::GameHooks;

// A distinct level per track, so a field read under another track's name shows.
int32_t LevelGiven(int track) {
  return 11 + track;
}

// Every object name the catalog gives a room's panels.
std::vector<std::string> CatalogObjectNames() {
  std::vector<std::string> names;
  for (int c = 0; c < kCategoryCount; ++c) {
    const catalog::Category& cat = kCategories[static_cast<size_t>(c)];
    names.push_back(std::string(cat.entryObject));
    names.push_back("Row" + std::string(cat.entryObject));
    if (c > 0) {  // the lockable ones
      names.push_back("LockedPanel" + std::string(cat.name));
      names.push_back(std::string(cat.name) + "DaSbloccareBTN");
    }
  }
  for (int t = 0; t < kTrackCount; ++t) {
    const std::string row(kTracks[static_cast<size_t>(t)].upgradeRow);
    names.push_back(row + "UpgradeGaObj");
    names.push_back(row + "Row");
    if (catalog::ModelOfTrack(t) >= 0)
      names.push_back(std::string(kTracks[static_cast<size_t>(t)].name) + "Panel");
  }
  return names;
}

class CatalogRoomTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeTempDir("vz-catalog");
    PlatformConfig config;
    config.fake = true;
    config.dataDir = dir_.string();
    Platform::Install(config);
    driver::RegisterGameCommands();
  }
  void TearDown() override {
    Platform::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path dir_;
  std::ostringstream out_, err_;
};

TEST_P(CatalogRoomTest, TheDriverFindsEveryEntryUnderTheCatalogsNames) {
  const int room = GetParam();
  const std::string scene(kRooms[static_cast<size_t>(room - 1)].scene);
  std::string save = "save nickname=Catalogo coins=1000 roomLevel=" + std::to_string(room);
  for (int t = 0; t < kTrackCount; ++t)
    save += " " + std::string(kTracks[static_cast<size_t>(t)].recordLevel) + "=" +
            std::to_string(LevelGiven(t));
  const driver::SessionHooks hooks = GameHooks();  // the session keeps a reference
  driver::ScriptSession s("catalog", hooks, out_, err_);
  driver::CommandResult r = s.Run("pref AlredyPlayed int 1\npref TermsAccettati int 1\n" + save +
                                  "\nstart\nwait 6\nexpect scene " + scene);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_TRUE(SceneManager::HasScene(scene));

  // The mirror's field of each track, named as the catalog names it.
  for (int t = 0; t < kTrackCount; ++t) {
    const std::string line = "expect state " +
                             std::string(kTracks[static_cast<size_t>(t)].mirrorLevel) + " " +
                             std::to_string(LevelGiven(t));
    r = s.Run(line);
    EXPECT_TRUE(r.ok()) << line << ": " << r.message;
  }
  for (const std::string& name : CatalogObjectNames()) {
    const driver::Resolved found = driver::ResolvePath(name);
    EXPECT_TRUE(found) << "room " << room << ": " << found.error;
  }
  // The room's own sheet component.
  const std::string sheet = scene + "_newVlip_textController";
  bool sheetFound = false;
  std::function<void(Transform&)> visit = [&](Transform& tr) {
    for (const auto& component : tr.gameObject().components())
      if (component->TypeName() == sheet) sheetFound = true;
    for (size_t i = 0; i < tr.childCount(); ++i) visit(tr.GetChild(i));
  };
  for (GameObject* root : SceneManager::RootObjects()) visit(root->transform());
  EXPECT_TRUE(sheetFound) << sheet;
  EXPECT_TRUE(s.Run("quit").ok());
}

INSTANTIATE_TEST_SUITE_P(Rooms, CatalogRoomTest, ::testing::Range(1, kRoomCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kRooms[static_cast<size_t>(info.param - 1)].scene);
                         });

// Each room's sheet is its own class, named after the room, holding its room number; any other
// value gets the last room's.
class RoomSheetClassTest : public test_support::RuntimeFixture {
 protected:
  void SetUp() override {
    MakeRoot("vz-catalog-sheets");
    Platform::Install(ShippedDataConfig());
  }
};

TEST_F(RoomSheetClassTest, OnePerRoom) {
  std::vector<RoomCategorySheet*> sheets;
  SceneManager::RegisterScene("catalog-sheets", [&] {
    for (int room = 0; room <= kRoomCount + 1; ++room) {
      GameObject& holder = GameObject::Create("Sheet" + std::to_string(room));
      holder.SetActive(false);  // only the class is under test, not a fill
      sheets.push_back(&AddRoomSheet(holder, room));
    }
  });
  StartRuntime("catalog-sheets", false);
  ASSERT_EQ(sheets.size(), static_cast<size_t>(kRoomCount + 2));
  for (int room = 0; room <= kRoomCount + 1; ++room) {
    const int expected = catalog::ValidRoom(room) ? room : kRoomCount;
    const RoomCategorySheet& sheet = *sheets[static_cast<size_t>(room)];
    EXPECT_EQ(sheet.roomLevel(), expected) << room;
    EXPECT_EQ(sheet.TypeName(), std::string(kRooms[static_cast<size_t>(expected - 1)].scene) +
                                    "_newVlip_textController");
  }
}

// Each model track's information panel is its own class, named after the track.
TEST_F(RoomSheetClassTest, OneInformationPanelPerModelTrack) {
  std::vector<EquipmentInfoPanel*> panels;
  SceneManager::RegisterScene("catalog-panels", [&] {
    for (int m = -1; m <= kModelTrackCount; ++m) {
      GameObject& holder = GameObject::Create("Panel" + std::to_string(m));
      holder.SetActive(false);
      panels.push_back(&AddInfoPanel(holder, m));
    }
  });
  StartRuntime("catalog-panels", false);
  ASSERT_EQ(panels.size(), static_cast<size_t>(kModelTrackCount + 2));
  for (int m = -1; m <= kModelTrackCount; ++m) {
    const int expected = m >= 0 && m < kModelTrackCount ? m : 0;  // others: the smartphone's
    const int track = catalog::kModelTracks[static_cast<size_t>(expected)];
    EXPECT_EQ(panels[static_cast<size_t>(m + 1)]->TypeName(),
              std::string(kTracks[static_cast<size_t>(track)].name) + "Panel")
        << m;
  }
}

}  // namespace
}  // namespace vz
