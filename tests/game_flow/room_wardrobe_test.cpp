// The room wardrobe in its real scene: the saved look marked on entry, value buttons that
// change the avatar and the session state, tabs and pages with their titles, the arrow
// buttons, the camera's glide between viewpoints and the turntable under one finger.
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/render.h"
#include "engine/ui.h"
#include "flow_fixture.h"
#include "game/avatar/wardrobe_camera.h"
#include "game/avatar/wardrobe_screen.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "platform/internal.h"
#include "scenes/avatar_rig.h"
#include "scenes/equipment_models.h"

namespace vz {
namespace {

using test::FlowTest;

class RoomWardrobeTest : public FlowTest {
 protected:
  void Enter(const PlayerDataClass& r) {
    // Titles in both languages, each page's own text, the trousers-model key as spelled.
    test::WriteFile(shipped() + "/phrases.json",
                    R"({"it": {"SkinColor_Title_Translate": "Pelle IT",
                         "HairModel_Title_Translate": "Capelli IT",
                         "HairColor_Title_Translate": "Colore capelli IT",
                         "ShirtModel_Title_Translate": "Maglia IT",
                         "ShirtColor_Title_Translate": "Colore maglia IT",
                         "PantsModel_Titlr_Translate": "Pantaloni IT",
                         "PantsModel_Title_Translate": "WRONG KEY",
                         "PantsColor_Title_Translate": "Colore pantaloni IT",
                         "Shoes_Color_Title_Translate": "Scarpe IT"},
                  "en": {"SkinColor_Title_Translate": "Skin EN"}})");
    platform_detail::LoadPhrases(shipped(), "it");
    WriteSave(r);
    BootScene("1_Room_Guardaroba");
    Frames(1);
  }
  // By name anywhere under the wardrobe's card, shown or hidden.
  static GameObject* Any(const std::string& name) {
    GameObject* card = GameObject::Find("WardrobeCard");
    if (!card) return nullptr;
    std::vector<Transform*> todo = {&card->transform()};
    while (!todo.empty()) {
      Transform* t = todo.back();
      todo.pop_back();
      if (t->gameObject().name() == name) return &t->gameObject();
      for (size_t i = 0; i < t->childCount(); ++i) todo.push_back(&t->GetChild(i));
    }
    return nullptr;
  }
  static Button& B(const std::string& name) {
    GameObject* go = Any(name);
    EXPECT_NE(go, nullptr) << name;
    return *go->GetComponent<Button>();
  }
  static bool Active(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  static TempVar_FromJsonClass& State() {
    return *GameObject::Find("TempVar")->GetComponent<TempVar_FromJsonClass>();
  }
  static std::string Title() { return GameObject::Find("TitleText")->GetComponent<Text>()->text; }
  // Which buttons of a group are not interactable (the marked ones).
  static std::string Marked(const std::string& prefix, int count) {
    std::string out;
    for (int n = 0; n < count; ++n)
      if (!B(prefix + std::to_string(n)).interactable) out += std::to_string(n);
    return out;
  }
  Vector3 CameraAt() { return GameObject::Find("Main Camera")->transform().position(); }
  void Touch(std::vector<TouchPoint> touches) {
    runtime_->SetTouches(std::move(touches));
    Frames(1);
  }
};

TEST_F(RoomWardrobeTest, TheSavedLookIsMarkedOnEntry) {
  PlayerDataClass r;
  r.skinColor = 4;
  r.hairType = 2;
  r.hairColor = 11;
  r.shirtType = 1;
  r.shirtColor = 8;
  r.pantsType = 0;
  r.pantsColor = 3;
  r.shoesColor = 6;
  Enter(r);
  EXPECT_EQ(Marked("SkinColor", 7), "4");
  EXPECT_EQ(Marked("HairModel", 4), "2");
  EXPECT_EQ(Marked("HairColor", 12), "11");
  EXPECT_EQ(Marked("ShirtModel", 2), "1");
  EXPECT_EQ(Marked("ShirtColor", 9), "8");
  EXPECT_EQ(Marked("PantsModel", 2), "0");
  EXPECT_EQ(Marked("PantsColor", 9), "3");
  EXPECT_EQ(Marked("ShoesColor", 9), "6");
  // The avatar wears it (the loader dressed it from the save).
  EXPECT_TRUE(Active("Avatar/Hair2"));
  EXPECT_FALSE(Active("Avatar/Hair0"));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(RoomWardrobeTest, AnOutOfRangeSavedValueMarksTheNearestInItsGroup) {
  // The load brings a damaged save's choices into their lists.
  PlayerDataClass r;
  r.hairType = 7;
  r.shirtColor = -1;
  Enter(r);
  EXPECT_EQ(Marked("HairModel", 4), "3");
  EXPECT_EQ(Marked("ShirtColor", 9), "0");
  EXPECT_EQ(Marked("SkinColor", 7), "0");
}

TEST_F(RoomWardrobeTest, AValueButtonChangesTheAvatarTheStateAndTheMark) {
  Enter(PlayerDataClass{});
  B("ShirtModel1").Click();  // on a hidden page: nothing
  EXPECT_EQ(State().shirtTypeTemp, 0);
  B("ShirtSelect").Click();
  B("ShirtModel1").Click();
  EXPECT_EQ(State().shirtTypeTemp, 1);
  EXPECT_TRUE(Active("Avatar/Shirt1"));
  EXPECT_FALSE(Active("Avatar/Shirt0"));
  EXPECT_EQ(Marked("ShirtModel", 2), "1");
  // Pressing the marked button again does nothing: it is not interactable.
  B("ShirtModel1").Click();
  EXPECT_EQ(Marked("ShirtModel", 2), "1");

  // A colour goes on every model of the part, so a later model switch keeps it.
  B("HairSelect").Click();
  B("HairColorButton").Click();
  B("HairColor5").Click();
  B("HairModelButton").Click();
  B("HairModel3").Click();
  EXPECT_EQ(State().hairColorTemp, 5);
  EXPECT_EQ(State().hairTypeTemp, 3);
  auto* cap = GameObject::Find("Avatar/Hair3/Cap")->GetComponent<MeshRenderer>();
  EXPECT_NE(cap->sharedMaterial->name.find("hair_5_"), std::string::npos)
      << cap->sharedMaterial->name;

  struct Case {
    const char* tab;
    const char* page;
    const char* button;
    int TempVar_FromJsonClass::*field;
    int value;
    const char* renderer;
    const char* material;
  };
  const Case cases[] = {
      {"SkinSelect", nullptr, "SkinColor6", &TempVar_FromJsonClass::skinColorTemp, 6,
       "Avatar/Body/Head", "skin_6_"},
      {"ShirtSelect", "ShirtColorButton", "ShirtColor7", &TempVar_FromJsonClass::shirtColorTemp, 7,
       "Avatar/Shirt1/Torso", "shirt_7_"},
      {"PantsSelect", "PantsColorButton", "PantsColor2", &TempVar_FromJsonClass::pantsColorTemp, 2,
       "Avatar/Pants0/Hips", "pants_2_"},
      {"ShoesSelect", nullptr, "ShoesColor8", &TempVar_FromJsonClass::shoesColorTemp, 8,
       "Shoes/FootR/ShoeR", "shoes_8_"},
      {"PantsSelect", nullptr, "PantsModel1", &TempVar_FromJsonClass::pantsTypeTemp, 1, nullptr,
       nullptr},
  };
  for (const Case& c : cases) {
    B(c.tab).Click();
    if (c.page) B(c.page).Click();
    B(c.button).Click();
    EXPECT_EQ(State().*c.field, c.value) << c.button;
    if (!c.renderer) continue;
    GameObject* part = GameObject::Find(c.renderer);
    ASSERT_NE(part, nullptr) << c.renderer;
    auto* mr = part->GetComponent<MeshRenderer>();
    EXPECT_NE(mr->sharedMaterial->name.find(c.material), std::string::npos)
        << c.button << ": " << mr->sharedMaterial->name;
  }
  EXPECT_TRUE(Active("Avatar/Pants1"));
  EXPECT_EQ(Marked("ShoesColor", 9), "8");
}

TEST_F(RoomWardrobeTest, TabsOpenTheirPagesWithTheirTitles) {
  Enter(PlayerDataClass{});
  const char* pages[] = {"SkinColorPanel",  "HairModelPanel",  "HairColorPanel",
                         "ShirtModelPanel", "ShirtColorPanel", "PantsModelPanel",
                         "PantsColorPanel", "ShoesColorPanel"};
  auto shown = [&] {
    std::string out;
    for (const char* p : pages)
      if (Active(p)) out += std::string(out.empty() ? "" : " ") + p;
    return out;
  };
  EXPECT_EQ(shown(), "SkinColorPanel");
  EXPECT_EQ(Title(), "Pelle IT");
  EXPECT_FALSE(B("SkinSelect").interactable);

  struct Step {
    const char* tap;
    const char* pages;
    const char* title;
    const char* notInteractable;
  };
  const Step steps[] = {
      {"HairSelect", "HairModelPanel", "Capelli IT", "HairSelect"},
      {"HairColorButton", "HairColorPanel", "Colore capelli IT", "HairColorButton"},
      {"ShoesSelect", "ShoesColorPanel", "Scarpe IT", "ShoesSelect"},
      {"HairSelect", "HairModelPanel", "Capelli IT", "HairModelButton"},  // back on its model page
      {"ShirtSelect", "ShirtModelPanel", "Maglia IT", "ShirtModelButton"},
      {"ShirtColorButton", "ShirtColorPanel", "Colore maglia IT", "ShirtColorButton"},
      {"ShirtModelButton", "ShirtModelPanel", "Maglia IT", "ShirtModelButton"},
      {"PantsSelect", "PantsModelPanel", "Pantaloni IT", "PantsModelButton"},
      {"PantsColorButton", "PantsColorPanel", "Colore pantaloni IT", "PantsColorButton"},
      {"SkinSelect", "SkinColorPanel", "Pelle IT", "SkinSelect"},
  };
  for (const Step& s : steps) {
    B(s.tap).Click();
    Frames(1);
    EXPECT_EQ(shown(), s.pages) << "after " << s.tap;
    EXPECT_EQ(Title(), s.title) << "after " << s.tap;
    EXPECT_FALSE(B(s.notInteractable).interactable) << "after " << s.tap;
  }
  // Only the open tab's switch shows; the other tabs are interactable.
  EXPECT_FALSE(Active("HairButtons"));
  EXPECT_FALSE(Active("ShirtButtons"));
  EXPECT_FALSE(Active("PantsButtons"));
  for (const char* tab : {"HairSelect", "ShirtSelect", "PantsSelect", "ShoesSelect"})
    EXPECT_TRUE(B(tab).interactable) << tab;
  B("PantsSelect").Click();
  EXPECT_TRUE(Active("PantsButtons"));
  EXPECT_TRUE(B("PantsColorButton").interactable);
}

TEST_F(RoomWardrobeTest, TheArrowsMoveEveryListAndTheListsSettleAtTheirEnds) {
  Enter(PlayerDataClass{});
  auto scrolls = [] {
    std::vector<ScrollRect*> out;
    for (const char* p :
         {"SkinColorPanel", "HairModelPanel", "HairColorPanel", "ShirtModelPanel",
          "ShirtColorPanel", "PantsModelPanel", "PantsColorPanel", "ShoesColorPanel"}) {
      out.push_back(Any(p)->GetComponent<ScrollRect>());
    }
    return out;
  };
  for (int i = 0; i < 6; ++i) B("ScrollRightButton").Click();
  for (ScrollRect* s : scrolls()) EXPECT_NEAR(s->horizontalNormalizedPosition, 0.6f, 1e-5f);

  // At the left end a press asks for -0.1; the shown list settles at its end.
  GameObject::Find("WardrobeCard")->GetComponent<ScrollRect_buttonController>()->ScrollRectReset();
  B("ScrollLeftButton").Click();
  for (ScrollRect* s : scrolls()) EXPECT_FLOAT_EQ(s->horizontalNormalizedPosition, -0.1f);
  Frames(1);
  EXPECT_FLOAT_EQ(scrolls()[0]->horizontalNormalizedPosition, 0);
}

// Every choice of every page shows whole inside its list, arrows or not: the colours stand in
// two rows that fit the screen, the model pictures in one.
TEST_F(RoomWardrobeTest, EveryChoiceFitsInsideItsList) {
  Enter(PlayerDataClass{});
  struct Group {
    const char *page, *prefix;
    int count;
  };
  const Group groups[] = {{"SkinColorPanel", "SkinColor", 7},   {"HairModelPanel", "HairModel", 4},
                          {"HairColorPanel", "HairColor", 12},  {"ShirtModelPanel", "ShirtModel", 2},
                          {"ShirtColorPanel", "ShirtColor", 9}, {"PantsModelPanel", "PantsModel", 2},
                          {"PantsColorPanel", "PantsColor", 9}, {"ShoesColorPanel", "ShoesColor", 9}};
  for (const Group& g : groups) {
    GameObject* page = Any(g.page);
    ASSERT_NE(page, nullptr) << g.page;
    page->SetActive(true);
    Frames(1);
    Transform* viewport = page->transform().Find("Viewport");
    ASSERT_NE(viewport, nullptr) << g.page;
    const Rect list = viewport->gameObject().GetComponent<RectTransform>()->CanvasRect();
    for (int n = 0; n < g.count; ++n) {
      const Rect r = Any(g.prefix + std::to_string(n))->GetComponent<RectTransform>()->CanvasRect();
      EXPECT_GE(r.x, list.x - 0.5f) << g.prefix << n;
      EXPECT_LE(r.x + r.w, list.x + list.w + 0.5f) << g.prefix << n;
      EXPECT_GE(r.y, list.y - 0.5f) << g.prefix << n;
      EXPECT_LE(r.y + r.h, list.y + list.h + 0.5f) << g.prefix << n;
    }
    page->SetActive(false);
  }
}

// Each model choice shows a picture of the avatar in that model, numbered as the first wardrobe
// counts; the pictures differ from model to model.
TEST_F(RoomWardrobeTest, ModelChoicesShowTheirModelOnTheAvatar) {
  Enter(PlayerDataClass{});
  const std::pair<const char*, int> groups[] = {{"Hair", 4}, {"Shirt", 2}, {"Pants", 2}};
  for (const auto& [part, count] : groups) {
    std::string lower = part;
    lower[0] = static_cast<char>(std::tolower(lower[0]));
    std::vector<std::vector<scenes::ModelPart>> pictures;
    for (int n = 0; n < count; ++n) {
      GameObject* button = Any(std::string(part) + "Model" + std::to_string(n));
      ASSERT_NE(button, nullptr);
      Transform* picture = button->transform().Find("Picture");
      ASSERT_NE(picture, nullptr) << part << n;
      const std::string id = picture->gameObject().GetComponent<Image>()->sprite;
      EXPECT_EQ(id, scenes::LookPictureId(lower, n));
      const std::vector<scenes::ModelPart> parts = scenes::IconModelParts(id);
      EXPECT_GT(parts.size(), 5u) << id;
      pictures.push_back(parts);
      Transform* number = button->transform().Find("Number");
      ASSERT_NE(number, nullptr);
      EXPECT_EQ(number->gameObject().GetComponent<Text>()->text, std::to_string(n));
    }
    // Different models are different pictures.
    auto same = [](const std::vector<scenes::ModelPart>& a, const std::vector<scenes::ModelPart>& b) {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (a[i].mesh != b[i].mesh || !(a[i].position == b[i].position) ||
            !(a[i].size == b[i].size))
          return false;
      return true;
    };
    for (size_t i = 0; i < pictures.size(); ++i)
      for (size_t j = i + 1; j < pictures.size(); ++j)
        EXPECT_FALSE(same(pictures[i], pictures[j])) << part << " " << i << " and " << j;
  }
}

// "Saved" shows on the save control after a save that reached the file, for a moment; a save
// that could not be written shows nothing.
TEST_F(RoomWardrobeTest, SavingShowsSavedOnlyWhenTheFileHoldsIt) {
  Enter(PlayerDataClass{});
  GameObject* notice = Any("SavedNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->activeSelf());
  B("SaveButton").Click();
  EXPECT_TRUE(notice->activeSelf());
  Frames(120);
  EXPECT_FALSE(notice->activeSelf()) << "gone after a moment";
  // A folder where the save file should be: the write fails.
  const std::string path = JSON_LoadSaveSystem::SavePath();
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  B("SaveButton").Click();
  EXPECT_FALSE(notice->activeSelf());
}

// Where the storage confirms later (the browser's IndexedDB), "Saved" waits for its word: a
// write the storage has not confirmed, or one before this save, is not this save stored.
TEST_F(RoomWardrobeTest, SavedWaitsForTheStorageThatConfirmsLater) {
  Enter(PlayerDataClass{});
  GameObject* notice = Any("SavedNotice");
  ASSERT_NE(notice, nullptr);
  SaveHealth::SetStorageConfirms(true);
  const uint64_t before = SaveHealth::writes();
  B("SaveButton").Click();
  ASSERT_GT(SaveHealth::writes(), before);
  Frames(5);
  EXPECT_FALSE(notice->activeSelf()) << "written, not yet stored";
  SaveHealth::Confirmed(before);  // a sync that began before this save
  Frames(5);
  EXPECT_FALSE(notice->activeSelf()) << "an earlier save stored is not this one";
  SaveHealth::Confirmed(SaveHealth::writes());
  Frames(1);
  EXPECT_TRUE(notice->activeSelf());
  Frames(120);
  EXPECT_FALSE(notice->activeSelf()) << "gone after a moment";
  SaveHealth::ResetForTests();
}

TEST_F(RoomWardrobeTest, TheCameraGlidesToEachViewpointInHalfASecond) {
  Enter(PlayerDataClass{});
  const Vector3 skin{0.31f, 0.66f, -4.89f};
  EXPECT_NEAR(CameraAt().z, skin.z, 1e-5f);
  B("HairSelect").Click();  // the glide starts inside the tap, at the skin viewpoint
  Frames(15);               // 0.25 s: halfway
  Vector3 at = CameraAt();
  EXPECT_NEAR(at.x, 0.325f, 1e-4f);
  EXPECT_NEAR(at.y, 0.735f, 1e-4f);
  EXPECT_NEAR(at.z, -4.13f, 1e-4f);
  Frames(15);
  at = CameraAt();
  EXPECT_FLOAT_EQ(at.x, 0.34f);
  EXPECT_FLOAT_EQ(at.y, 0.81f);
  EXPECT_FLOAT_EQ(at.z, -3.37f);

  struct View {
    const char* tab;
    Vector3 at;
  };
  const View views[] = {{"ShirtSelect", {0.36f, 0.15f, -2.56f}},
                        {"PantsSelect", {0.36f, -0.32f, -2.56f}},
                        {"ShoesSelect", {0.36f, -0.52f, -2.1f}},
                        {"SkinSelect", skin}};
  for (const View& v : views) {
    B(v.tab).Click();
    Frames(31);
    at = CameraAt();
    EXPECT_FLOAT_EQ(at.y, v.at.y) << v.tab;
    EXPECT_FLOAT_EQ(at.z, v.at.z) << v.tab;
  }
  // A second tab within the glide: the one started last ends last, at its own viewpoint.
  B("ShoesSelect").Click();
  Frames(10);
  B("HairSelect").Click();
  Frames(40);
  at = CameraAt();
  EXPECT_FLOAT_EQ(at.y, 0.81f);
  EXPECT_FLOAT_EQ(at.z, -3.37f);
}

TEST_F(RoomWardrobeTest, OneFingerSpinsTheAvatarSevenTenthsOfADegreePerPixel) {
  Enter(PlayerDataClass{});
  Transform& avatar = GameObject::Find("Avatar")->transform();
  const Quaternion start = avatar.localRotation();
  auto yawFromStart = [&] {
    const Quaternion d = start.Inverse() * avatar.localRotation();
    return std::remainder(d.eulerAngles().y, 360.0f);
  };
  TouchPoint t{1, {500, 700}, {0, 0}, 0.016f, TouchPhase::Began};
  Touch({t});
  t.phase = TouchPhase::Moved;
  t.deltaPosition = {-50, 0};
  Touch({t});
  Touch({t});  // 100 pixels to the left in all
  EXPECT_NEAR(yawFromStart(), 70, 1e-3f);
  // A drag that starts on a button spins it too.
  t.deltaPosition = {100, 0};
  t.position = {540, 1650};
  Touch({t});
  EXPECT_NEAR(yawFromStart(), 0, 1e-3f);
  // Two fingers do not turn it; neither does a finger that rests.
  TouchPoint u{2, {200, 700}, {-80, 0}, 0.016f, TouchPhase::Moved};
  t.deltaPosition = {-80, 0};
  Touch({t, u});
  t.phase = TouchPhase::Stationary;
  Touch({t});
  EXPECT_NEAR(yawFromStart(), 0, 1e-3f);
  // There is no limit: a long drag goes round and beyond.
  t.phase = TouchPhase::Moved;
  t.deltaPosition = {-300, 0};
  for (int i = 0; i < 2; ++i) Touch({t});
  EXPECT_NEAR(GameObject::Find("Avatar")->GetComponent<WardrobeRotateCharacter>()->rotationY, 420,
              1e-3f);
}

TEST_F(RoomWardrobeTest, SaveWritesTheChosenLook) {
  Enter(PlayerDataClass{});
  B("HairSelect").Click();
  B("HairModel1").Click();
  B("ShoesSelect").Click();
  B("ShoesColor4").Click();
  Frames(1);  // the record gets the mirror after the frame
  B("SaveButton").Click();
  PlayerDataClass r = ReadSave();
  EXPECT_EQ(r.hairType, 1);
  EXPECT_EQ(r.shoesColor, 4);
}

}  // namespace
}  // namespace vz
