// The room's equipment: which pieces each room places and where, the model of each level, the
// removal of what was built, the rebuild around a panel, and taps against drags on a model.
#include <cmath>
#include <string>
#include <vector>

#include "../game_flow/flow_fixture.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/economy/category_objects.h"
#include "game/state/temp_var.h"
#include "scenes/equipment_models.h"
#include "scenes/room_equipment.h"
#include "scenes/room_interiors.h"
#include "scenes/room_life.h"
#include "scenes/ui_kit.h"

namespace vz {
namespace {

using scenes::EquipmentPanels;
using scenes::RoomEquipment;
using test::FlowTest;

// Builds a small room for a test and checks the equipment that the controller places in it. Enter
// writes a save and boots a scene with the mirror, camera, panels and equipment; the tests then
// look models up by piece or tag. Levels count at the moment the pieces are built, so after a
// change in tempVar_ the controller or the upgrade tab is hidden and shown to get new models. The
// tap tests press and release at a model's place on the screen and see which panel opens. kPieces,
// kPanelNames and a room's places share one order, so an index means the same piece throughout.
constexpr EquipmentPiece kPieces[] = {EquipmentPiece::Smartphone, EquipmentPiece::Internet,
                                      EquipmentPiece::Ballo,      EquipmentPiece::Videogiochi,
                                      EquipmentPiece::Fitness,    EquipmentPiece::Cucina};
constexpr const char* kPanelNames[] = {"SmartphonePanel",  "InternetPanel", "BalloPanel",
                                       "VideogiochiPanel", "FitnessPanel",  "CucinaPanel"};

// A level left out is 0. The smartphone and the connection still get their first model at 0, while
// Ballo has none until level 1.
struct Levels {
  int smartphone = 0, internet = 0, ballo = 0, videogiochi = 0, fitness = 0, cucina = 0;
};

// A room with its mirror, its camera as the room frames it, six stand-in information panels
// and the equipment; the first frame has run, so the equipment stands.
class EquipmentTest : public FlowTest {
 protected:
  // The save is written before the boot because the levels reach the mirror by being loaded from
  // it. Inside the boot the equipment comes after the mirror, the camera and the panels, since it
  // is handed all three.
  void Enter(int room, Levels l) {
    PlayerDataClass r;
    r.roomLevel = room;
    r.smartphoneLevel = l.smartphone;
    r.internetLevel = l.internet;
    r.danceLevel = l.ballo;
    r.gamingLevel = l.videogiochi;
    r.fitnessLevel = l.fitness;
    r.kitchenLevel = l.cucina;
    WriteSave(r);
    Boot([this, room] {
      GameObject& saveObject = GameObject::Create("SaveSystem");
      auto& save = saveObject.AddComponent<JSON_LoadSaveSystem>();
      tempVar_ = &GameObject::Create("TempVar").AddComponent<TempVar_FromJsonClass>();
      tempVar_->loadSaveSystem = &save;
      const scenes::CameraSetup setup = scenes::RoomCamera(room, scenes::RoomCentre(room));
      GameObject& cameraObject = GameObject::Create("Main Camera");
      cameraObject.SetTag("MainCamera");
      cameraObject.transform().localPosition = setup.position;
      cameraObject.transform().SetLocalEulerAngles(setup.euler);
      camera_ = &cameraObject.AddComponent<Camera>();
      camera_->orthographicSize = setup.size;
      canvas_ = &scenes::ui::MakeCanvas("Canvas");
      EquipmentPanels panels{};
      for (int i = 0; i < 6; ++i) {
        panels[static_cast<size_t>(i)] =
            &scenes::ui::Node(canvas_->transform(), kPanelNames[i], {0, 0}, {600, 600});
        panels[static_cast<size_t>(i)]->SetActive(false);
      }
      equipment_ = scenes::BuildRoomEquipment(room, *tempVar_, *camera_, panels);
      panel_ = &scenes::ui::Node(canvas_->transform(), "UpgradeTab", {0, 0}, {1080, 1920});
      // One panel plays both parts: opening it removes the equipment after a delay and stops taps
      // at once, and closing it brings both back.
      scenes::ReloadEquipmentAround(*panel_, equipment_);
      scenes::BlockEquipmentTaps(*panel_, equipment_);
      panel_->SetActive(false);
    });
  }
  CategoryObjectSceneController& Controller() { return *equipment_.controller; }
  // Null when the room does not hold the piece, when its category is locked, or when its level is
  // negative.
  GameObject* Model(EquipmentPiece piece) { return Controller().Instance(piece); }
  // A destroyed object can still be found until the frame is over, so pending ones are left out.
  // What remains is what stands, and a count above 1 would mean that a piece was built twice.
  static std::vector<GameObject*> Tagged(EquipmentPiece piece) {
    std::vector<GameObject*> out;
    for (GameObject* go : GameObject::FindGameObjectsWithTag(EquipmentTag(piece)))
      if (!go->destroyPending()) out.push_back(go);
    return out;
  }
  // Where the middle of a model's collider shows on the screen.
  Vector2 ScreenPointOf(const GameObject& model) {
    // The collider's centre is given in the model's own space, so it goes through the model's
    // transform to the world and then through the camera to the screen. The model must have a
    // collider.
    const Collider& c = *model.GetComponent<Collider>();
    const Vector3 p = camera_->WorldToScreenPoint(model.transform().TransformPoint(c.center));
    return {p.x, p.y};
  }
  // A frame runs after the press so that the room sees the finger go down before Release lifts it.
  void Press(int finger, Vector2 at) {
    runtime_->TouchDown(finger, at);
    Frames(1);
  }
  // The finger moves to the release point before it lifts; its distance from the press point
  // decides between tap and drag.
  void Release(int finger, Vector2 at) {
    runtime_->TouchMove(finger, at);
    runtime_->TouchUp(finger, at);
    Frames(1);
  }
  // Find passes over inactive objects, so a closed panel, which exists but is inactive, counts as
  // not open.
  static bool Open(int panel) { return GameObject::Find(kPanelNames[panel]) != nullptr; }

  TempVar_FromJsonClass* tempVar_ = nullptr;
  Camera* camera_ = nullptr;
  GameObject* canvas_ = nullptr;
  GameObject* panel_ = nullptr;
  RoomEquipment equipment_;
};

// The places of every room, as the rooms keep them: position, then the turn about the vertical.
struct Place {
  float x, y, z, turn;
};
struct RoomPlaces {
  // Lets GoogleTest print the room number in a failure instead of the raw bytes of the struct.
  friend void PrintTo(const RoomPlaces& r, std::ostream* os) { *os << "room " << r.room; }
  int room;
  // The list ends early in smaller rooms, which hold the first pieces of the order: three places
  // in room 4 mean smartphone, internet and Ballo.
  std::vector<Place> places;  // smartphone, internet, Ballo, Videogiochi, Fitness, Cucina
};
const RoomPlaces kRoomPlaces[] = {
    {1, {{2.35f, -2.65f, 5.56f, 98.73f}, {-2.06f, -2.12f, 6.79f, -20}}},
    {2, {{1.59f, -2.67f, 4.15f, 148.51f}, {-1.27f, -2.01f, 7.53f, -29.53f}}},
    {3, {{1.88f, -2.65f, 5.04f, 145.59f}, {-0.74f, -1.94f, 3.72f, 7.93f}}},
    {4,
     {{2.8f, -2.67f, 4.86f, 39.68f}, {-1.87f, -1.91f, 6.76f, 0}, {2.67f, -2.66f, 7.53f, 37.65f}}},
    {5,
     {{1.47f, -2.66f, 4.34f, 119.8f},
      {-0.2f, -1.91f, 8.49f, 0},
      {-1.87f, -2.65f, 6.96f, -48.21f},
      {2.91f, -1.91f, 7.54f, 36.68f}}},
    {6,
     {{1.7f, -2.66f, 4.36f, 180.52f},
      {-0.5f, -1.66f, 8.3f, -52.32f},
      {1.76f, -2.66f, 8.44f, 40.25f},
      {-1.41f, -1.9f, 7.25f, -51.15f}}},
    {7,
     {{2.05f, -2.67f, 4.69f, 137.68f},
      {-0.92f, -1.94f, 3.84f, 37.11f},
      {1.35f, -2.65f, 8.95f, 36.93f},
      {-2.42f, -1.94f, 5.86f, -53.67f},
      {3.58f, -2.66f, 7.65f, 39.81f}}},
    {8,
     {{1.16f, -2.66f, 5.04f, 128.5f},
      {0.78f, -1.65f, 2.17f, 0},
      {-2.64f, -2.74f, 5.28f, -50.5f},
      {1.5f, -1.9f, 8.49f, 39.71f},
      {4.49f, -2.66f, 6.88f, 38.69f},
      {3.11f, -2.65f, 7.87f, 39.07f}}},
};

class EquipmentPlacementTest : public EquipmentTest,
                               public testing::WithParamInterface<RoomPlaces> {};

// Every unlocked piece a room holds stands at its place, turned about the vertical only; the
// pieces the room does not hold are not built, whatever their levels.
TEST_P(EquipmentPlacementTest, EachRoomPlacesItsPiecesAtTheirPlaces) {
  const RoomPlaces& room = GetParam();
  // Level 25 unlocks every category, so a piece that is absent is absent because of the room.
  Enter(room.room, {25, 25, 25, 25, 25, 25});
  for (size_t i = 0; i < 6; ++i) {
    GameObject* model = Model(kPieces[i]);
    SCOPED_TRACE(std::string(EquipmentTag(kPieces[i])));
    if (i >= room.places.size()) {
      EXPECT_EQ(model, nullptr);
      EXPECT_TRUE(Tagged(kPieces[i]).empty());
      continue;
    }
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(Tagged(kPieces[i]).size(), 1u);
    const Place& p = room.places[i];
    const Vector3 at = model->transform().position();
    EXPECT_FLOAT_EQ(at.x, p.x);
    EXPECT_FLOAT_EQ(at.y, p.y);
    EXPECT_FLOAT_EQ(at.z, p.z);
    // The forward direction after the turn: its y is 0 unless the model is tilted, and atan2 of x
    // and z is the angle about the vertical.
    const Vector3 turn = model->transform().rotation() * Vector3{0, 0, 1};
    EXPECT_NEAR(turn.y, 0, 1e-5f);  // no tilt
    // atan2 answers between -180 and 180 degrees, so the expected turn is brought into that range:
    // 180.52 becomes -179.48.
    EXPECT_NEAR(std::atan2(turn.x, turn.z) * 180 / 3.14159265f, std::remainder(p.turn, 360.0f),
                1e-3f);
  }
  EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Rooms, EquipmentPlacementTest, testing::ValuesIn(kRoomPlaces),
                         [](const auto& info) { return "Room" + std::to_string(info.param.room); });

TEST_F(EquipmentTest, RoomThreeShowsOnlyTheSmartphoneAndTheConnection) {
  Enter(3, {50, 50, 50, 50, 50, 50});
  EXPECT_NE(Model(EquipmentPiece::Smartphone), nullptr);
  EXPECT_NE(Model(EquipmentPiece::Internet), nullptr);
  for (EquipmentPiece p : {EquipmentPiece::Ballo, EquipmentPiece::Videogiochi,
                           EquipmentPiece::Fitness, EquipmentPiece::Cucina})
    EXPECT_TRUE(Tagged(p).empty()) << EquipmentTag(p);
}

// A locked category has no equipment; once its first level is bought, the rebuild around the
// upgrade tab places the first model.
TEST_F(EquipmentTest, DanceSetAppearsAfterItsFirstLevelAndARebuild) {
  Enter(4, {10, 10, 0, 0, 0, 0});
  EXPECT_TRUE(Tagged(EquipmentPiece::Ballo).empty());
  panel_->SetActive(true);
  // Still inside the 0.2 s wait, so the equipment has to be there.
  Seconds(0.1f);
  EXPECT_TRUE(equipment_.categoryModelController->activeSelf());
  Seconds(0.15f);  // 0.2 s after the tab opened the equipment goes
  EXPECT_FALSE(equipment_.categoryModelController->activeSelf());
  EXPECT_TRUE(Tagged(EquipmentPiece::Smartphone).empty());
  // Changed while no equipment stands; the rebuild on closing the tab reads the new level.
  tempVar_->danceLevelTemp = 1;  // bought in the tab
  panel_->SetActive(false);
  Frames(1);
  GameObject* dance = Model(EquipmentPiece::Ballo);
  ASSERT_NE(dance, nullptr);
  EXPECT_EQ(dance->name(), "BalloModel0");
  EXPECT_EQ(dance->tag(), "Ballo");
  EXPECT_FLOAT_EQ(dance->transform().position().x, 2.67f);
  EXPECT_FLOAT_EQ(dance->transform().position().y, -2.66f);
  EXPECT_FLOAT_EQ(dance->transform().position().z, 7.53f);
  EXPECT_NEAR(dance->transform().eulerAngles().y, 37.65f, 1e-3f);
  EXPECT_EQ(Tagged(EquipmentPiece::Smartphone).size(), 1u);
}

struct TierCase {
  friend void PrintTo(const TierCase& c, std::ostream* os) {
    *os << EquipmentTag(c.piece) << " level " << c.level;
  }
  EquipmentPiece piece;
  int level;
  int model;      // the tier of the model that stands
  int tierField;  // what the controller keeps for the piece (level / 10, not capped)
};

class EquipmentTierTest : public EquipmentTest, public testing::WithParamInterface<TierCase> {};

TEST_P(EquipmentTierTest, TheModelIsTheLevelsTierCappedAtTheLastModel) {
  const TierCase& c = GetParam();
  // Level 1 gives the pieces not under test a model as well. Three pieces are mapped below, the
  // ones the cases use; a case for another piece needs a line here and its own field in the choice
  // further down.
  Levels l{1, 1, 1, 1, 1, 1};
  if (c.piece == EquipmentPiece::Smartphone) l.smartphone = c.level;
  if (c.piece == EquipmentPiece::Internet) l.internet = c.level;
  if (c.piece == EquipmentPiece::Ballo) l.ballo = c.level;
  Enter(8, l);
  GameObject* model = Model(c.piece);
  ASSERT_NE(model, nullptr);
  // A model's name is the tag, the word Model and the tier: smartphone level 69 gives
  // SmartphoneModel6.
  EXPECT_EQ(model->name(), std::string(EquipmentTag(c.piece)) + "Model" + std::to_string(c.model));
  const CategoryObjectSceneController& k = Controller();
  const int field = c.piece == EquipmentPiece::Smartphone ? k.livelloSmartphone
                    : c.piece == EquipmentPiece::Internet ? k.livelloInternet
                                                          : k.livelloBallo;
  // The field keeps the uncapped tier, the model does not: smartphone level 85 gives field 8 and
  // model 7, internet level 65 gives field 6 and model 5.
  EXPECT_EQ(field, c.tierField);
}

INSTANTIATE_TEST_SUITE_P(Levels, EquipmentTierTest,
                         testing::Values(TierCase{EquipmentPiece::Smartphone, 0, 0, 0},
                                         TierCase{EquipmentPiece::Smartphone, 9, 0, 0},
                                         TierCase{EquipmentPiece::Smartphone, 10, 1, 1},
                                         TierCase{EquipmentPiece::Smartphone, 69, 6, 6},
                                         TierCase{EquipmentPiece::Smartphone, 79, 7, 7},
                                         TierCase{EquipmentPiece::Smartphone, 85, 7, 8},
                                         TierCase{EquipmentPiece::Smartphone, 150, 7, 15},
                                         TierCase{EquipmentPiece::Internet, 49, 4, 4},
                                         TierCase{EquipmentPiece::Internet, 55, 5, 5},
                                         TierCase{EquipmentPiece::Internet, 65, 5, 6},
                                         TierCase{EquipmentPiece::Ballo, 1, 0, 0},
                                         TierCase{EquipmentPiece::Ballo, 85, 7, 8}));

// Removal takes the model that was built, even when the level has moved on since.
TEST_F(EquipmentTest, RemovalTakesTheModelBuiltWhateverTheLevelNow) {
  for (int later : {45, 85}) {
    SCOPED_TRACE(later);
    Enter(1, {35, 0, 0, 0, 0, 0});
    GameObject* built = Model(EquipmentPiece::Smartphone);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name(), "SmartphoneModel3");
    // 45 belongs to another model and 85 lies past the last tier, so a removal that worked out the
    // model from the present level would miss the one built at level 35.
    tempVar_->smartphoneLevelTemp = later;
    equipment_.categoryModelController->SetActive(false);
    EXPECT_TRUE(built->destroyPending());
    Frames(1);
    EXPECT_TRUE(Tagged(EquipmentPiece::Smartphone).empty());
    EXPECT_TRUE(Tagged(EquipmentPiece::Internet).empty());
    // Showing the controller again builds from the current levels at once, with no frame needed:
    // 45 gives model 4, and 85 gives tier 8, capped to 7.
    equipment_.categoryModelController->SetActive(true);
    ASSERT_NE(Model(EquipmentPiece::Smartphone), nullptr);
    EXPECT_EQ(Model(EquipmentPiece::Smartphone)->name(),
              "SmartphoneModel" + std::to_string(std::min(later / 10, 7)));
    EXPECT_EQ(Tagged(EquipmentPiece::Smartphone).size(), 1u);
    runtime_->Quit();
    runtime_.reset();
  }
}

TEST_F(EquipmentTest, ADamagedNegativeLevelBuildsNoModelAndSaysWhy) {
  // A save on disk is brought into range as it loads, so the damaged level reaches the mirror
  // another way (the script driver, a bug elsewhere): the pieces are built again with it.
  for (int level : {-15, -10, -9, -1}) {
    SCOPED_TRACE(level);
    mark_ = Fakes::LogMark();
    Enter(1, {0, 20, 0, 0, 0, 0});
    // Dividing integers rounds toward zero, so -9 / 10 and -1 / 10 are 0 and would pass for the
    // first tier. The level itself has to be tested, not the tier alone.
    tempVar_->smartphoneLevelTemp = level;
    equipment_.categoryModelController->SetActive(false);
    Frames(1);
    // The boot used sound levels and must have logged no error, so the single error counted later
    // comes from the rebuild.
    const size_t errorsBefore = Errors().size();
    equipment_.categoryModelController->SetActive(true);
    ASSERT_EQ(errorsBefore, 0u);
    EXPECT_EQ(Model(EquipmentPiece::Smartphone), nullptr);
    // A bad level costs its own piece and no other: the connection at level 20 is still built.
    EXPECT_NE(Model(EquipmentPiece::Internet), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("smartphone model for level " + std::to_string(level)),
              std::string::npos)
        << Errors()[0];
    runtime_->Quit();
    runtime_.reset();
  }
}

TEST_F(EquipmentTest, TheLoadWatcherHandsOverOnceAndTheTapHandlingAnnouncesItself) {
  Enter(2, {});
  EXPECT_TRUE(equipment_.categoryModelController->activeSelf());
  // The watcher has done its part by the end of the first frame and can no longer be found, while
  // the controller is active.
  EXPECT_FALSE(GameObject::Find("EquipmentLoadWatcher"));
  EXPECT_TRUE(Logged("RayCastAttivato script..."));
}

struct TouchCase {
  const char* name;
  friend void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }
  float moved;  // pixels between press and release
  bool opens;
};

class EquipmentTapTest : public EquipmentTest, public testing::WithParamInterface<TouchCase> {};

// A press and release on a model less than 75 pixels apart opens its panel; more is a drag.
TEST_P(EquipmentTapTest, ATapOpensThePiecesPanelADragDoesNot) {
  const TouchCase& c = GetParam();
  // Room 8 holds all six pieces, and level 20 gives each of them a model to tap.
  Enter(8, {20, 20, 20, 20, 20, 20});
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(kPanelNames[i]);
    const Vector2 at = ScreenPointOf(*Model(kPieces[i]));
    // The press lies c.moved pixels to the left and the release on the model. 74 still counts as a
    // tap, while 75, the limit itself, is already a drag.
    Press(0, {at.x - c.moved, at.y});
    Release(0, at);
    EXPECT_EQ(Open(i), c.opens);
    for (int j = 0; j < 6; ++j)
      if (j != i) {
        EXPECT_FALSE(Open(j)) << kPanelNames[j];
      }
    // Closed again before the next piece, whose check expects the other panels to be closed.
    if (GameObject* open = GameObject::Find(kPanelNames[i])) open->SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, EquipmentTapTest,
                         testing::Values(TouchCase{"Still", 0, true},
                                         TouchCase{"Moved74", 74, true},
                                         TouchCase{"Moved75", 75, false},
                                         TouchCase{"Dragged", 300, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EquipmentTest, OnlyTheFirstFingerTaps) {
  Enter(4, {20, 20, 20, 0, 0, 0});
  const Vector2 dance = ScreenPointOf(*Model(EquipmentPiece::Ballo));
  Press(0, {100, 1800});  // a finger resting on the floor at the bottom
  // A complete tap by the second finger, which must do nothing while the first is still down.
  Press(1, dance);
  Release(1, dance);
  EXPECT_FALSE(Open(2));
  // The first finger has to lift before it can press again on the model.
  Release(0, {100, 1800});
  // The first finger alone still taps.
  Press(0, dance);
  Release(0, dance);
  EXPECT_TRUE(Open(2));
}

TEST_F(EquipmentTest, APressOnAControlInFrontOfAModelIsTheControls) {
  Enter(1, {0, 0, 0, 0, 0, 0});
  const Vector2 at = ScreenPointOf(*Model(EquipmentPiece::Smartphone));
  // The canvas point is measured from the top left corner with y downward, the button's position
  // from the centre with y upward. Hence half the width is subtracted and y is flipped, which puts
  // the button right over the model.
  const Vector2 canvas = UI::ScreenToCanvas(at);
  int taps = 0;
  scenes::ui::MakeButton(canvas_->transform(), "InFront", "Ok",
                         {canvas.x - kCanvasWidth / 2, kCanvasHeight / 2 - canvas.y}, {200, 200},
                         Color{1, 1, 1, 1}, [&taps] { ++taps; });
  Frames(1);
  Press(0, at);
  Release(0, at);
  // The button takes the tap once, and the same touch must not reach the model behind it.
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(Open(0));
}

TEST_F(EquipmentTest, AnOpenBlockingPanelStopsTapsUntilItCloses) {
  Enter(1, {0, 0, 0, 0, 0, 0});
  const Vector2 at = ScreenPointOf(*Model(EquipmentPiece::Internet));
  panel_->SetActive(true);
  // Tap handling goes off as soon as the panel opens, unlike the equipment, which waits 0.2 s.
  EXPECT_FALSE(equipment_.rayCastController->activeSelf());
  Press(0, at);  // the panel itself takes no taps here: the tap goes through to the room
  Release(0, at);
  EXPECT_FALSE(Open(1));
  panel_->SetActive(false);
  Frames(1);
  EXPECT_TRUE(equipment_.rayCastController->activeSelf());
  // The screen point from before still fits, because the rebuilt model stands at the same place.
  Press(0, at);
  Release(0, at);
  EXPECT_TRUE(Open(1));
}

}  // namespace
}  // namespace vz
