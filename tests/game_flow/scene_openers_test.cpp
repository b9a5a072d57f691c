// The one-line openers: each loads its scene at the end of the frame; the room's wardrobe
// button saves first.
#include "game/flow/scene_openers.h"

#include "flow_fixture.h"

namespace vz {
namespace {

using test::FlowTest;

class OpenerTest : public FlowTest {};

// Each row boots a runtime of its own, so no opener starts from a scene that an earlier row
// loaded.
TEST_F(OpenerTest, EachOpenerLoadsItsScene) {
  struct Row {
    const char* scene;
    std::function<void(GameObject&)> open;
  };
  const Row rows[] = {
      {"1_Loading",
       [](GameObject& g) { g.AddComponent<LoadingScreenOpener>().OpenLoadingScene(); }},
      {"00_LoadingScreen_FirstPlay",
       [](GameObject& g) { g.AddComponent<Open_LoadingScreen_FIRST_PLAY>().AvviaCaricamento(); }},
      {"0_A_Loading_Screen", [](GameObject& g) { g.AddComponent<ReloadGame>().Reload(); }},
  };
  for (const Row& row : rows) {
    GameObject* holder = nullptr;
    // The callback builds the scene and hands the object out through holder, which the next line
    // dereferences, so Boot must have run it before returning.
    Boot([&holder] { holder = &GameObject::Create("Opener"); });
    row.open(*holder);
    EXPECT_NE(SceneManager::GetActiveSceneName(), row.scene);  // applied at the end of a frame
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), row.scene);
    // Quit comes before the reset, and the runtime is gone before the next row boots another.
    runtime_->Quit();
    runtime_.reset();
  }
}

TEST_F(OpenerTest, WardrobeOpenerSavesTheRecordThenLoadsTheRoomWardrobe) {
  JSON_LoadSaveSystem* service = nullptr;
  OpenWardrobeFromRoom* opener = nullptr;
  Boot([&] {
    GameObject& s = GameObject::Create("SaveSystem");
    service = &s.AddComponent<JSON_LoadSaveSystem>();
    opener = &s.AddComponent<OpenWardrobeFromRoom>();
    opener->loadSaveSystem = service;
  });
  // These values exist only in the service's record in memory, so finding 321 in the file proves
  // that the opener wrote it.
  service->playerData->coins = 321;
  service->playerData->roomLevel = 6;
  opener->OpenWardrobe();
  // Read before any frame runs: the save happens inside the call, while the scene change waits for
  // the frame's end.
  EXPECT_EQ(ReadSave().coins, 321);
  EXPECT_TRUE(Logged("Valore json salvato"));
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "1_Room_Guardaroba");
}

}  // namespace
}  // namespace vz
