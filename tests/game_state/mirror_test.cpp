// The session mirror: filled on activation, copied back after every frame, and saved only at
// save points, which write what the last after-frame copy left.
#include "game/state/record_ranges.h"
#include "game/state/save_points.h"
#include "game/state/temp_var.h"
#include "state_fixture.h"

namespace vz {
namespace {

using test::Poke;
using test::StateTest;

// The component pointers are null until BootRoom sets them. Tests that build a scene of their own
// leave them unset and keep local pointers instead.
class MirrorTest : public StateTest {
 protected:
  // A scene with the service, the mirror, and a Poke whose Update runs `poke`.
  void BootRoom() {
    // The mirror fills itself as the scene activates, so a test has to write its save file before
    // calling this. The mirror and the exit saver share one service, and so the same record.
    Boot([this] {
      GameObject& s = GameObject::Create("SaveSystem");
      service = &s.AddComponent<JSON_LoadSaveSystem>();
      GameObject& m = GameObject::Create("TempVar");
      mirror = &m.AddComponent<TempVar_FromJsonClass>();
      mirror->loadSaveSystem = *service;
      onExit = &m.AddComponent<SaveData_OnExit>();
      onExit->saveSystem = *service;
      poke = &GameObject::Create("Poke").AddComponent<Poke>();
    });
  }
  PlayerDataClass Distinct() {
    PlayerDataClass r;
    // Each field a value of its own where its range allows, always within the range (a load
    // brings anything else into it).
    int32_t v = 1000;
    for (const RecordField& f : kRecordFields)
      if (f.intMember) {
        const RecordRanges::Range range = RecordRanges::Of(f.name);
        ++v;
        // The value wraps into the field's range. With a range of 1 to 3 and v at 1001 it is 1 +
        // 1001 % 3 = 3. The span is computed in 64 bits because a range from 0 to the largest
        // int32 has 2147483648 values, one more than int32 can hold.
        r.*f.intMember =
            static_cast<int32_t>(range.min + v % (static_cast<int64_t>(range.max) - range.min + 1));
      }
    // The name mixes one-, two- and four-byte UTF-8 characters, so tests using it also cover text
    // beyond ASCII on its way through the file.
    r.nickname = "Zoë 😀";
    return r;
  }
  // The count is a running total, so tests take a reading before an action and compare the
  // difference.
  uint64_t Writes() const { return Files::AtomicWriteCount(); }

  JSON_LoadSaveSystem* service = nullptr;
  TempVar_FromJsonClass* mirror = nullptr;
  SaveData_OnExit* onExit = nullptr;
  Poke* poke = nullptr;
};

TEST_F(MirrorTest, ActivationFillsEveryFieldFromTheFile) {
  const PlayerDataClass saved = Distinct();
  WriteSave(saved);
  BootRoom();
  EXPECT_TRUE(mirror->isLoaded);
  // The loop runs over the same table that pairs mirror fields with record fields, so a field
  // added to the table is checked here without a change to the test. An entry without an int
  // member is taken to be text.
  for (const MirrorField& f : kMirrorFields) {
    if (f.intMember) {
      EXPECT_EQ(mirror->*f.intMember, saved.*f.record->intMember) << f.record->name;
    } else {
      EXPECT_EQ(mirror->*f.textMember, saved.*f.record->textMember) << f.record->name;
    }
  }
  EXPECT_TRUE(Logged("[info] carico le TEMP var"));
  EXPECT_TRUE(Logged("[info] coins: " + std::to_string(saved.coins)));
}

TEST_F(MirrorTest, CopyBackWritesEveryMirrorFieldAndKeepsTheCarriedOne) {
  PlayerDataClass saved = Distinct();
  // This field belongs to the record and has no counterpart in the mirror. If the copy built a new
  // record instead of writing into the existing one, the 9 would be lost.
  saved.alreadyPlayed = 9;
  WriteSave(saved);
  BootRoom();
  int32_t v = -1;
  // The values run down from -2 and no two are alike, so a copy that mixed up two fields would be
  // noticed.
  for (const MirrorField& f : kMirrorFields)
    if (f.intMember) mirror->*f.intMember = --v;
  mirror->nicknameTemp = "Nuovo";
  Frames(1);
  const PlayerDataClass& record = *service->playerData;
  for (const MirrorField& f : kMirrorFields) {
    if (f.intMember) {
      EXPECT_EQ(record.*f.record->intMember, mirror->*f.intMember) << f.record->name;
    }
  }
  EXPECT_EQ(record.nickname, "Nuovo");
  EXPECT_EQ(record.alreadyPlayed, 9);
}

// The nickname is copied only when it differs: each change, a change back and a name of the
// same length still reach the record after the frame.
TEST_F(MirrorTest, TheRecordFollowsEachNicknameChangeFrameByFrame) {
  WriteSave(Distinct());
  BootRoom();
  // The repeated name covers a frame with nothing to copy, and the empty one covers clearing the
  // name. "Nuovi" then "Nuovo" differ in the last letter alone, which a comparison by length would
  // miss.
  for (const char* name : {"Nuovo", "Nuovo", "", "Zoë 😀", "Nuovi", "Nuovo", "N"}) {
    mirror->nicknameTemp = name;
    Frames(1);
    EXPECT_EQ(service->playerData->nickname, name);
  }
  // A record replaced under the mirror (a load) gets the mirror's name too.
  service->playerData->nickname = "Vecchio";
  // The mirror's name has not changed since the last frame, so the comparison has to be made
  // against the record itself. One made against the last name copied would leave "Vecchio" in
  // place.
  Frames(1);
  EXPECT_EQ(service->playerData->nickname, "N");
}

// The rule every save point relies on: a save in the same frame as the change misses it; the
// next save point (here the pause) writes it.
TEST_F(MirrorTest, ChangeAndSaveInOneFrameReachTheFileAtTheNextSavePoint) {
  PlayerDataClass saved;
  saved.coins = 100;
  WriteSave(saved);
  BootRoom();
  // The mirror goes from 100 to 150 during Update, but the save writes the record, which still
  // holds 100. The copy after the frame brings the record to 150, and the pause then writes that.
  poke->onUpdate = [this] {
    mirror->coinsTemp += 50;
    service->SaveToJson();
    // The hook runs for one frame; a second run would add another 50.
    poke->onUpdate = nullptr;
  };
  Frames(1);
  EXPECT_EQ(ReadSave().coins, 100) << "the same-frame save must not hold the change";
  EXPECT_EQ(service->playerData->coins, 150) << "the after-frame copy must hold it";
  // No frame runs between the copy and this event, so the file receives exactly what the copy left
  // in the record.
  runtime_->SetPaused(true);
  EXPECT_EQ(ReadSave().coins, 150);
}

TEST_F(MirrorTest, AReloadByAnotherComponentDoesNotUndoTheMirror) {
  PlayerDataClass saved;
  saved.coins = 10;
  WriteSave(saved);
  BootRoom();
  mirror->coinsTemp = 999;
  // The load replaces the record with the file's 10 coins and does not touch the mirror. That
  // lasts until the end of the next frame, when the mirror's 999 is copied over it.
  service->LoadFromJson();  // e.g. Clothes_Loader when first run
  EXPECT_EQ(service->playerData->coins, 10);
  Frames(1);
  EXPECT_EQ(service->playerData->coins, 999);
  EXPECT_EQ(mirror->coinsTemp, 999);
}

TEST_F(MirrorTest, FailedLoadStillMarksTheMirrorLoaded) {
  // The text cannot be read as a save, so the load falls back to a default record. The mirror
  // copies that and still reports itself loaded, which keeps objects waiting for it from waiting
  // forever.
  test::WriteFile(savePath(), "broken");
  BootRoom();
  EXPECT_TRUE(mirror->isLoaded);
  EXPECT_EQ(mirror->coinsTemp, 0);
  EXPECT_EQ(mirror->nicknameTemp, "");
}

TEST_F(MirrorTest, CategoryObjectsWaitForTheMirror) {
  GameObject* controller = nullptr;
  TempVar_FromJsonClass* m = nullptr;
  WriteSave(PlayerDataClass{});
  Boot([&] {
    GameObject& s = GameObject::Create("SaveSystem");
    auto& svc = s.AddComponent<JSON_LoadSaveSystem>();
    GameObject& mo = GameObject::Create("TempVar");
    m = &mo.AddComponent<TempVar_FromJsonClass>();
    m->loadSaveSystem = svc;
    // With its object inactive the mirror does not load, so the three frames below must leave the
    // category objects off.
    mo.SetActive(false);
    controller = &GameObject::Create("CategoryObjects");
    controller->SetActive(false);
    auto& hold = GameObject::Create("Hold").AddComponent<ControlloFineCaricamentoTempVar>();
    hold.tempVar = *m;
    hold.categoryObjectController = *controller;
  });
  Frames(3);
  EXPECT_FALSE(controller->activeSelf());
  // Activation loads the mirror, and the frame after it lets the holding component notice and
  // switch the category objects on.
  m->gameObject().SetActive(true);
  Frames(1);
  EXPECT_TRUE(controller->activeSelf());
  m->gameObject().SetActive(false);
  Frames(1);
  EXPECT_TRUE(controller->activeSelf()) << "never switched off again";
}

// Which application events save, per save component.
TEST_F(MirrorTest, SaveComponentsSaveOnTheirEventsOnly) {
  struct Row {
    const char* what;
    bool wardrobe;  // OnPause_saveWardrobe instead of SaveData_OnExit
    std::function<void(Runtime&)> events;
    // Counts the writes caused by the listed events alone; the write at quit is measured
    // separately.
    uint64_t saves;
  } rows[] = {
      {"exit: focus lost", false, [](Runtime& r) { r.SetFocus(false); }, 0},
      {"exit: focus lost then paused", false,
       [](Runtime& r) {
         r.SetFocus(false);
         r.SetPaused(true);
       },
       1},
      {"exit: paused, resumed, focus back", false,
       [](Runtime& r) {
         r.SetPaused(true);
         r.SetPaused(false);
         r.SetFocus(true);
       },
       1},
      {"wardrobe: focus lost then paused", true,
       [](Runtime& r) {
         r.SetFocus(false);
         r.SetPaused(true);
       },
       2},
      {"wardrobe: resumed and focus back", true,
       [](Runtime& r) {
         r.SetFocus(false);
         r.SetPaused(true);
         r.SetPaused(false);
         r.SetFocus(true);
       },
       2},
      {"wardrobe: focus lost only", true, [](Runtime& r) { r.SetFocus(false); }, 1},
  };
  // The exit component saves on pause and not on focus loss, while the wardrobe one saves on both.
  // Losing focus and then pausing therefore gives 1 write for the first and 2 for the second.
  // Resuming and regaining focus add none to either.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteSave(PlayerDataClass{});
    Boot([&] {
      GameObject& s = GameObject::Create("SaveSystem");
      auto& svc = s.AddComponent<JSON_LoadSaveSystem>();
      if (row.wardrobe)
        s.AddComponent<OnPause_saveWardrobe>().loadSaveSystem = svc;
      else
        s.AddComponent<SaveData_OnExit>().saveSystem = svc;
    });
    // Read after the boot, so that anything written while the scene starts is left out of the
    // count.
    const uint64_t before = Writes();
    row.events(*runtime_);
    EXPECT_EQ(Writes() - before, row.saves);
    // A new reading separates the quit from the events before it: quitting saves once more even if
    // a pause has just saved.
    const uint64_t beforeQuit = Writes();
    runtime_->Quit();
    EXPECT_EQ(Writes() - beforeQuit, 1u) << "quit saves once";
    runtime_.reset();
  }
}

TEST_F(MirrorTest, ButtonSavePointsSave) {
  WriteSave(PlayerDataClass{});
  Player_SaveNickname* nick = nullptr;
  Player_Save_Wardrobe* wardrobe = nullptr;
  LoadingScreen_wardrobeSave* leave = nullptr;
  // Leaving the wardrobe loads this scene by name, so an empty one is registered under it before
  // the button is used.
  SceneManager::RegisterScene("0_A_Loading_Screen", [] {});
  BootRoom();
  nick = &poke->gameObject().AddComponent<Player_SaveNickname>();
  nick->loadSaveSystem = *service;
  wardrobe = &poke->gameObject().AddComponent<Player_Save_Wardrobe>();
  wardrobe->loadSaveSystem = *service;
  leave = &poke->gameObject().AddComponent<LoadingScreen_wardrobeSave>();
  leave->loadSaveSystem = *service;
  mirror->coinsTemp = 5;
  // The coins reach the record in the copy after this frame. Without it the buttons below would
  // save the old number.
  Frames(1);
  uint64_t before = Writes();
  nick->SaveNickname();
  wardrobe->Save();
  // Two writes are expected although nothing changed between the two calls: a save point writes
  // without checking whether there is anything new.
  EXPECT_EQ(Writes() - before, 2u);
  EXPECT_EQ(ReadSave().coins, 5);
  mirror->coinsTemp = 6;
  Frames(1);
  // The file is read straight after the call, so the save happens inside it. The change of scene
  // is checked after a further frame.
  leave->EsciDalWardrobe();
  EXPECT_EQ(ReadSave().coins, 6);
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "0_A_Loading_Screen");
}

}  // namespace
}  // namespace vz
