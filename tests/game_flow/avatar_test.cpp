// The avatar's appearance: the editor's wraps and model switches, the loader's dressing from
// the record, the first wardrobe's commit, and the colour lists of the built avatar.
#include <cmath>

#include "engine/ui.h"
#include "flow_fixture.h"
#include "game/avatar/avatar_appearance.h"
#include "game/state/pref_keys.h"
#include "game/state/save_points.h"
#include "game/state/temp_var.h"
#include "scenes/avatar_rig.h"

namespace vz {
namespace {

using scenes::AvatarRig;
using test::FlowTest;

// NextInCycle and PreviousInCycle treat out-of-range input differently, so both directions are
// pinned for each row. Each row reads count, from, next, previous: {7, 0, 1, 6} means that from 0
// in a list of 7, next gives 1 and previous wraps to 6.
TEST(Cycle, NextAndPreviousWrapAtBothEnds) {
  struct Case {
    int count, from, next, previous;
  };
  // The last two rows start outside the list. From -3, next only adds one and gives -2, while
  // previous goes to the top, 8. From 20, next wraps to 0, while previous only subtracts one and
  // gives 19, still past the end. With two entries both directions land on the same one.
  const Case
      cases[] = {{7, 0, 1, 6},    {7, 6, 0, 5},   {4, 3, 0, 2}, {4, 0, 1, 3},
                 {12, 11, 0, 10}, {9, 0, 1, 8},   {2, 1, 0, 0}, {2, 0, 1, 1},
                 {9, 8, 0, 7},    {9, -3, -2, 8},  // anything below 1 goes to the top on previous
                 {9, 20, 0, 19}};
  for (const Case& c : cases) {
    EXPECT_EQ(NextInCycle(c.from, c.count), c.next) << c.count << " from " << c.from;
    EXPECT_EQ(PreviousInCycle(c.from, c.count), c.previous) << c.count << " from " << c.from;
  }
}

TEST(ColourLists, HaveTheirSizesAndNeighboursThatLookDifferent) {
  struct List {
    const char* name;
    MaterialList list;
    size_t size;
  };
  const List lists[] = {{"skin", scenes::SkinMaterials(), 7},
                        {"hair", scenes::HairMaterials(), 12},
                        {"shirt", scenes::ShirtMaterials(), 9},
                        {"pants", scenes::PantsMaterials(), 9},
                        {"shoes", scenes::ShoesMaterials(), 9}};
  for (const List& l : lists) {
    // A wrong size ends the whole test here, so the lists after it are not compared in that run.
    ASSERT_EQ(l.list.size(), l.size) << l.name;
    for (size_t i = 0; i < l.list.size(); ++i) {
      const Color a = l.list[i]->color;
      const Color b = l.list[(i + 1) % l.list.size()]->color;  // the wrap is a neighbour too
      // Straight-line distance in RGB, with alpha left out. A change of 0.1 in all three channels
      // gives about 0.17 and fails the 0.2 limit below; 0.12 in all three gives about 0.21 and
      // passes.
      const float distance = std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                                       (a.b - b.b) * (a.b - b.b));
      EXPECT_GT(distance, 0.2f) << l.name << " " << i << " and " << (i + 1) % l.list.size();
    }
  }
}

class AvatarTest : public FlowTest {
 protected:
  // A scene with the service, the mirror and a built avatar carrying `T`.
  template <class T>
  T& BootWith() {
    // Set from inside the builder, which Boot runs along with the first frame before it returns. A
    // test that needs a certain record therefore writes the save before calling BootWith.
    T* added = nullptr;
    Boot([this, &added] {
      GameObject& s = GameObject::Create("SaveSystem");
      service = &s.AddComponent<JSON_LoadSaveSystem>();
      GameObject& m = GameObject::Create("TempVar");
      tempVar = &m.AddComponent<TempVar_FromJsonClass>();
      tempVar->loadSaveSystem = service;
      rig = scenes::BuildAvatar(nullptr, {0, 0, 0}, 0);
      T& c = rig.root->AddComponent<T>();
      scenes::WireAvatar(c, rig);
      // The branch is dropped at compile time for other types, so T needs a loadSaveSystem member
      // only when it is Clothes_Loader.
      if constexpr (std::is_same_v<T, Clothes_Loader>) c.loadSaveSystem = service;
      added = &c;
    });
    return *added;
  }
  bool Shown(const Ref<GameObject>& model) const { return model->activeSelf(); }
  // Which of the models is shown, -1 when none or several.
  template <size_t N>
  int ShownModel(const std::array<Ref<GameObject>, N>& models) const {
    // -1 means none seen yet and -2 means more than one. With models 0 and 2 shown it goes -1, 0,
    // -2, and a third shown model leaves it at -2, because only -1 accepts an index.
    int shown = -1;
    for (size_t i = 0; i < N; ++i)
      if (Shown(models[i])) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown < 0 ? -1 : shown;
  }

  // These two and the rig are filled by BootWith and stay empty until then. A test that boots a
  // named scene instead must find its objects by name.
  JSON_LoadSaveSystem* service = nullptr;
  TempVar_FromJsonClass* tempVar = nullptr;
  AvatarRig rig;
};

// ShownModel gives -1 when several models are shown, so a 0 here also proves that the other models
// are hidden.
TEST_F(AvatarTest, LoaderWithEveryFieldZeroShowsModelZeroInColourZero) {
  WriteSave(PlayerDataClass{});
  BootWith<Clothes_Loader>();
  EXPECT_EQ(ShownModel(rig.hairModels), 0);
  EXPECT_EQ(ShownModel(rig.shirtModels), 0);
  EXPECT_EQ(ShownModel(rig.pantsModels), 0);
  EXPECT_EQ(rig.body->sharedMaterial, rig.skin[0]);
  EXPECT_EQ(rig.hairRenderers[0]->sharedMaterial, rig.hair[0]);
  EXPECT_EQ(rig.shirtRenderers[0]->sharedMaterial, rig.shirt[0]);
  EXPECT_EQ(rig.pantsRenderers[0]->sharedMaterial, rig.pants[0]);
  EXPECT_EQ(rig.shoes->sharedMaterial, rig.shoesColors[0]);
}

TEST_F(AvatarTest, LoaderShowsOnlyTheSavedModelsInTheSavedColours) {
  // The five colour indices all differ, so a colour read from another part's field would pick the
  // wrong entry.
  PlayerDataClass r;
  r.skinColor = 4;
  r.hairType = 2;
  r.hairColor = 5;
  r.shirtType = 1;
  r.shirtColor = 7;
  r.pantsType = 1;
  r.pantsColor = 3;
  r.shoesColor = 8;
  WriteSave(r);
  BootWith<Clothes_Loader>();
  EXPECT_EQ(ShownModel(rig.hairModels), 2);
  EXPECT_EQ(rig.hairRenderers[2]->sharedMaterial, rig.hair[5]);
  EXPECT_EQ(rig.hairRenderers[0]->sharedMaterial, rig.hair[0]);  // hidden models keep theirs
  EXPECT_EQ(ShownModel(rig.shirtModels), 1);
  EXPECT_EQ(rig.shirtRenderers[1]->sharedMaterial, rig.shirt[7]);
  EXPECT_EQ(ShownModel(rig.pantsModels), 1);
  EXPECT_EQ(rig.pantsRenderers[1]->sharedMaterial, rig.pants[3]);
  EXPECT_EQ(rig.body->sharedMaterial, rig.skin[4]);
  EXPECT_EQ(rig.shoes->sharedMaterial, rig.shoesColors[8]);
  // The pieces of a part wear its colour.
  Frames(1);
  // The sleeve has a renderer of its own below the shirt model, apart from the one in
  // shirtRenderers, so it needs its own check. The same goes for the second shoe, as the rig holds
  // a single shoe renderer.
  auto* sleeve = rig.shirtModels[1]
                     ->transform()
                     .Find("ArmL/SleeveL")
                     ->gameObject()
                     .GetComponent<MeshRenderer>();
  EXPECT_EQ(sleeve->sharedMaterial, rig.shirt[7]);
  auto* otherShoe = GameObject::Find("ShoeL")->GetComponent<MeshRenderer>();
  EXPECT_EQ(otherShoe->sharedMaterial, rig.shoesColors[8]);
}

// A damaged save's wardrobe choices are brought into their lists as the save loads (one log
// line each), so the loader dresses the avatar in the nearest valid ones.
TEST_F(AvatarTest, LoaderWearsAnUnknownModelBroughtToTheNearestOne) {
  PlayerDataClass r;
  // There are two shirt models, so 3 comes down to 1, and the hair's -1 comes up to 0. The other
  // fields are in range and must come through unchanged.
  r.shirtType = 3;
  r.shirtColor = 5;
  r.hairType = -1;
  r.hairColor = 4;
  r.skinColor = 2;
  r.shoesColor = 6;
  WriteSave(r);
  BootWith<Clothes_Loader>();
  EXPECT_TRUE(Logged("save file: shirtType 3 -> 1"));
  EXPECT_TRUE(Logged("save file: hairType -1 -> 0"));
  EXPECT_EQ(ShownModel(rig.shirtModels), 1);
  EXPECT_EQ(rig.shirtRenderers[1]->sharedMaterial, rig.shirt[5]);
  EXPECT_EQ(ShownModel(rig.hairModels), 0);
  EXPECT_EQ(rig.hairRenderers[0]->sharedMaterial, rig.hair[4]);
  EXPECT_EQ(rig.body->sharedMaterial, rig.skin[2]);  // skin and shoes apply as saved
  EXPECT_EQ(rig.shoes->sharedMaterial, rig.shoesColors[6]);
}

TEST_F(AvatarTest, LoaderWearsAColourOutsideItsListBroughtToTheLastOne) {
  PlayerDataClass r;
  r.hairType = 1;
  r.hairColor = 40;  // a damaged save
  // One past the end of the seven skin colours, the smallest overshoot; hair's 40 is far beyond
  // its twelve.
  r.skinColor = 7;
  WriteSave(r);
  BootWith<Clothes_Loader>();
  EXPECT_TRUE(Logged("save file: hairColor 40 -> 11"));
  EXPECT_TRUE(Logged("save file: skinColor 7 -> 6"));
  EXPECT_EQ(ShownModel(rig.hairModels), 1);
  EXPECT_EQ(rig.hairRenderers[1]->sharedMaterial, rig.hair[11]);
  EXPECT_EQ(rig.body->sharedMaterial, rig.skin[6]);
  // Bringing a value into range is logged but must not count as an error. The message after << is
  // evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(AvatarTest, EditorStartsOnModelZeroAndWrapsHairModels) {
  ChangeMaterials& editor = BootWith<ChangeMaterials>();
  EXPECT_EQ(ShownModel(rig.hairModels), 0);
  // Four steps through four hair models come back to 0. The shown model is checked with no frame
  // in between, so the switch has to happen inside the call.
  for (int i = 0; i < 4; ++i) editor.HairNextModel();
  EXPECT_EQ(editor.hairModelCounter, 0);
  EXPECT_EQ(ShownModel(rig.hairModels), 0);
  editor.HairPreviusModel();
  EXPECT_EQ(editor.hairModelCounter, 3);
  EXPECT_EQ(ShownModel(rig.hairModels), 3);
  // From 3 the two steps go to 0 and then 1, so the wrap is crossed in the middle of a run.
  editor.HairNextModel();
  editor.HairNextModel();
  EXPECT_EQ(ShownModel(rig.hairModels), 1);
}

TEST_F(AvatarTest, EditorButtonsWrapEveryCounter) {
  ChangeMaterials& e = BootWith<ChangeMaterials>();
  // Placed at the last of the twelve colours by hand, so that a single step reaches the wrap.
  e.hairColourCounter = 11;
  e.HairNextColor();
  EXPECT_EQ(e.hairColourCounter, 0);
  e.ShirtPreviusColor();
  EXPECT_EQ(e.shirtColourCounter, 8);
  e.shirtModelCounter = 1;
  e.ShirtNextModel();
  EXPECT_EQ(e.shirtModelCounter, 0);
  e.shirtModelCounter = 1;
  e.ShirtPreviusModel();
  EXPECT_EQ(e.shirtModelCounter, 0);
  EXPECT_EQ(ShownModel(rig.shirtModels), 0);
  e.PantsPreviusModel();
  EXPECT_EQ(e.pantsModelCounter, 1);
  EXPECT_EQ(ShownModel(rig.pantsModels), 1);
  e.PreviousSkinColor();
  EXPECT_EQ(e.skinColorCounter, 6);
  e.NextSkinColor();
  EXPECT_EQ(e.skinColorCounter, 0);
  e.PreviousShoesColor();
  EXPECT_EQ(e.shoesColourCounter, 8);
  e.NextShoesColor();
  EXPECT_EQ(e.shoesColourCounter, 0);
  // The steps go 0, 1, 0 and then wrap to 8, the last of nine.
  e.PantsNextColor();
  e.PantsPreviusColor();
  e.PantsPreviusColor();
  EXPECT_EQ(e.pantsColourCounter, 8);
}

TEST_F(AvatarTest, EditorRepaintsEveryRendererOfAPartEachFrame) {
  ChangeMaterials& e = BootWith<ChangeMaterials>();
  e.HairNextColor();
  e.HairNextColor();
  e.ShirtNextColor();
  e.NextSkinColor();
  e.PantsPreviusColor();
  e.NextShoesColor();
  // Colours are read after a frame, unlike the model switches, which are checked straight after
  // the call.
  Frames(1);
  for (const auto& r : rig.hairRenderers)
    EXPECT_EQ(r->sharedMaterial, rig.hair[2]);  // hidden ones too
  for (const auto& r : rig.shirtRenderers) EXPECT_EQ(r->sharedMaterial, rig.shirt[1]);
  for (const auto& r : rig.pantsRenderers) EXPECT_EQ(r->sharedMaterial, rig.pants[8]);
  EXPECT_EQ(rig.body->sharedMaterial, rig.skin[1]);
  EXPECT_EQ(rig.shoes->sharedMaterial, rig.shoesColors[1]);
}

TEST_F(AvatarTest, CommitCopiesTheCountersSetsRoomOneAndMarksThePlayerCreated) {
  Wardrobe_SavePlayer* commit = nullptr;
  ChangeMaterials& e = BootWith<ChangeMaterials>();
  // Added once the scene is already running, so its three references are set by hand before
  // SaveCloth is called.
  commit = &e.gameObject().AddComponent<Wardrobe_SavePlayer>();
  commit->changeMaterials = &e;
  commit->tempVar = tempVar;
  commit->saveLoadSystem = service;
  // Both start at values the commit would not produce: 5 must become 1, which shows the room level
  // is written, and 7 must survive, which shows the shoe type is not.
  tempVar->roomLevelTemp = 5;
  tempVar->shoesTypeTemp = 7;
  e.skinColorCounter = 3;
  e.hairModelCounter = 2;
  e.hairColourCounter = 9;
  e.shirtModelCounter = 1;
  e.shirtColourCounter = 4;
  e.pantsModelCounter = 1;
  e.pantsColourCounter = 6;
  e.shoesColourCounter = 5;
  commit->SaveCloth();
  EXPECT_EQ(tempVar->skinColorTemp, 3);
  EXPECT_EQ(tempVar->hairTypeTemp, 2);
  EXPECT_EQ(tempVar->hairColorTemp, 9);
  EXPECT_EQ(tempVar->shirtTypeTemp, 1);
  EXPECT_EQ(tempVar->shirtColorTemp, 4);
  EXPECT_EQ(tempVar->pantsTypeTemp, 1);
  EXPECT_EQ(tempVar->pantsColorTemp, 6);
  EXPECT_EQ(tempVar->shoesColorTemp, 5);
  EXPECT_EQ(tempVar->shoesTypeTemp, 7);  // one shoe model: not copied
  EXPECT_EQ(tempVar->roomLevelTemp, 1);
  // The splash router's tests set this same preference for a returning player; without it that
  // router opens player creation.
  EXPECT_EQ(PlayerPrefs::GetInt(pref::AlredyPlayed), 1);
  EXPECT_TRUE(Logged("[info] vestiti salvati"));
  EXPECT_TRUE(Logged("[info] livello stanza: 1"));
}

TEST_F(AvatarTest, FirstWardrobeConfirmSavesTheCommitAndGoesThroughTheLoadingScreen) {
  PlayerDataClass r;
  // The wardrobe does not edit the nickname, so finding it in the file at the end shows that the
  // commit keeps the rest of the record.
  r.nickname = "Ada";
  r.roomLevel = 1;
  WriteSave(r);
  BootScene("0A_Guardaroba");
  auto* editor = GameObject::Find("Avatar")->GetComponent<ChangeMaterials>();
  ASSERT_NE(editor, nullptr);
  GameObject::Find("HairModel/Next")->GetComponent<Button>()->Click();
  GameObject::Find("ShirtColor/Previous")->GetComponent<Button>()->Click();
  // The labels are read after a frame. They show the zero-based counter: one step from 0 gives
  // "Modello 1", and one step back from 0 wraps to "Colore 8".
  Frames(1);
  EXPECT_EQ(GameObject::Find("HairModel/Label")->GetComponent<Text>()->text, "Modello 1");
  EXPECT_EQ(GameObject::Find("ShirtColor/Label")->GetComponent<Text>()->text, "Colore 8");
  GameObject::Find("Choices/ConfirmButton")->GetComponent<Button>()->Click();
  GameObject::Find("Choices/ConfirmButton")
      ->GetComponent<Button>()
      ->Click();  // a second tap: nothing more
  ASSERT_TRUE(RunUntilScene("0_A_Loading_Screen", 5));
  // Read back from disk, so this checks what was written to the file and not just the values held
  // in memory.
  PlayerDataClass saved = ReadSave();
  EXPECT_EQ(saved.hairType, 1);
  EXPECT_EQ(saved.shirtColor, 8);
  EXPECT_EQ(saved.roomLevel, 1);
  EXPECT_EQ(saved.nickname, "Ada");
  // The loading screen picks the room from the saved level, so level 1 has to lead to Room1.
  ASSERT_TRUE(RunUntilScene("Room1", 60 * 5));
}

}  // namespace
}  // namespace vz
