// The eight room scenes, one builder driven by the table of what sets each room apart.
// Each room: save service and mirror, the pause/quit save, the top bar, the wandering avatar
// dressed from the save file with the camera rig that follows it (room_life), the wardrobe
// button, and the vlip's three stages (category list, new-vlip panel, result panel) with the
// first vlip's hints.
#include <algorithm>
#include <array>
#include <string>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/avatar/avatar_appearance.h"
#include "game/flow/amount_format.h"
#include "game/flow/scene_openers.h"
#include "game/flow/top_bar.h"
#include "game/production/category_choice.h"
#include "game/production/recording_timer.h"
#include "game/production/room_sheets.h"
#include "game/production/tutorial.h"
#include "game/production/video_results.h"
#include "game/services/connectivity.h"
#include "game/shell/panel_behaviours.h"
#include "game/state/save_points.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "scenes/avatar_rig.h"
#include "scenes/boot_scene.h"
#include "scenes/flow_scenes.h"
#include "scenes/production_panels.h"
#include "scenes/result_panel.h"
#include "scenes/room_life.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

using namespace ui;

namespace {

// What makes each room its own: size and colours.
struct RoomLook {
  float width, depth;  // floor, metres
  Color floor, wall, accent, rug, sky;
};

// clang-format off
constexpr std::array<RoomLook, 8> kRoomLooks = {{
  // room 1: the first bedroom, warm wood and cream
  {4.6f, 5.2f, {0.74f, 0.53f, 0.35f, 1}, {0.96f, 0.89f, 0.78f, 1}, {0.98f, 0.45f, 0.55f, 1}, {0.55f, 0.65f, 0.95f, 1}, {0.62f, 0.80f, 0.98f, 1}},
  // room 2: grey tiles, pale blue
  {4.9f, 5.4f, {0.62f, 0.62f, 0.66f, 1}, {0.76f, 0.88f, 0.96f, 1}, {0.22f, 0.46f, 0.82f, 1}, {0.98f, 0.80f, 0.30f, 1}, {0.98f, 0.82f, 0.62f, 1}},
  // room 3: dark wood, mint
  {6.4f, 6.7f, {0.52f, 0.36f, 0.24f, 1}, {0.84f, 0.95f, 0.80f, 1}, {0.30f, 0.70f, 0.45f, 1}, {0.95f, 0.60f, 0.40f, 1}, {0.60f, 0.85f, 1.00f, 1}},
  // room 4: light oak, pink
  {6.5f, 6.8f, {0.86f, 0.80f, 0.70f, 1}, {0.99f, 0.80f, 0.86f, 1}, {0.76f, 0.30f, 0.60f, 1}, {0.40f, 0.80f, 0.80f, 1}, {0.98f, 0.70f, 0.75f, 1}},
  // room 5: the gamer den, slate and purple with neon
  {6.6f, 6.9f, {0.34f, 0.34f, 0.42f, 1}, {0.36f, 0.30f, 0.56f, 1}, {0.20f, 0.95f, 0.85f, 1}, {0.95f, 0.30f, 0.60f, 1}, {0.16f, 0.18f, 0.40f, 1}},
  // room 6: parquet, sunny yellow
  {6.7f, 7.0f, {0.80f, 0.66f, 0.48f, 1}, {1.00f, 0.92f, 0.68f, 1}, {0.95f, 0.55f, 0.15f, 1}, {0.30f, 0.55f, 0.35f, 1}, {0.55f, 0.82f, 1.00f, 1}},
  // room 7: white marble, sage
  {6.8f, 7.1f, {0.90f, 0.90f, 0.92f, 1}, {0.70f, 0.84f, 0.77f, 1}, {0.15f, 0.50f, 0.50f, 1}, {0.90f, 0.40f, 0.30f, 1}, {0.70f, 0.88f, 1.00f, 1}},
  // room 8: the penthouse, ebony, white and gold
  {7.0f, 7.3f, {0.25f, 0.20f, 0.18f, 1}, {0.93f, 0.93f, 0.96f, 1}, {0.86f, 0.70f, 0.30f, 1}, {0.20f, 0.25f, 0.45f, 1}, {0.30f, 0.40f, 0.75f, 1}},
}};
// clang-format on

std::shared_ptr<Material> Paint(std::string name, Color c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->name = std::move(name);
  return m;
}

Color Shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

void Block(Transform& parent, std::string name, PrimitiveType mesh, Vector3 pos, Vector3 size,
           const std::shared_ptr<Material>& material, Vector3 euler = {}) {
  GameObject& go = GameObject::Create(std::move(name), &parent);
  go.transform().localPosition = pos;
  go.transform().localScale = size;
  if (euler.x != 0 || euler.y != 0 || euler.z != 0) go.transform().SetLocalEulerAngles(euler);
  MeshRenderer& r = go.AddComponent<MeshRenderer>();
  r.mesh = mesh;
  r.sharedMaterial = material;
}

// Floor, the two far walls (the camera looks from the open corner), and the furniture.
GameObject& BuildRoomShell(const RoomLook& look, int level, Vector3 centre) {
  GameObject& room = GameObject::Create("Room");
  room.transform().localPosition = centre;
  Transform& t = room.transform();
  const float w = look.width, d = look.depth, h = 3.0f;
  const std::string tag = "room" + std::to_string(level) + "_";
  auto floor = Paint(tag + "floor", look.floor);
  auto wall = Paint(tag + "wall", look.wall);
  auto wallSide = Paint(tag + "wall_side", Shade(look.wall, 0.88f));
  auto trim = Paint(tag + "trim", Shade(look.floor, 0.8f));
  auto accent = Paint(tag + "accent", look.accent);
  auto rug = Paint(tag + "rug", look.rug);
  auto white = Paint(tag + "white", {0.97f, 0.97f, 0.98f, 1});
  auto dark = Paint(tag + "dark", {0.16f, 0.16f, 0.2f, 1});
  auto sky = Paint(tag + "window", look.sky);
  auto leaf = Paint(tag + "leaf", {0.25f, 0.62f, 0.32f, 1});
  auto wood = Paint(tag + "wood", Shade(look.floor, 1.1f));

  // The floor is a plane: the renderer draws planes first, so nothing standing on it sinks in.
  Block(t, "Floor", PrimitiveType::Plane, {0, 0, 0}, {w / 10, 1, d / 10}, floor);
  Block(t, "FloorEdgeFront", PrimitiveType::Box, {0, -0.1f, -d / 2 - 0.05f}, {w + 0.1f, 0.2f, 0.1f},
        trim);
  Block(t, "FloorEdgeLeft", PrimitiveType::Box, {-w / 2 - 0.05f, -0.1f, 0}, {0.1f, 0.2f, d}, trim);
  Block(t, "WallBack", PrimitiveType::Box, {0.1f, h / 2, d / 2 + 0.1f}, {w + 0.2f, h, 0.2f}, wall);
  Block(t, "WallRight", PrimitiveType::Box, {w / 2 + 0.1f, h / 2, 0}, {0.2f, h, d}, wallSide);
  // Window on the back wall: glass framed by bars (no frame panel behind it, whose big faces
  // would sort through the glass).
  const Vector3 win{-w / 4 + 0.4f, 1.75f, d / 2 - 0.04f};
  Block(t, "WindowGlass", PrimitiveType::Box, win, {1.3f, 0.95f, 0.04f}, sky);
  Block(t, "WindowTop", PrimitiveType::Box, {win.x, win.y + 0.52f, win.z - 0.02f},
        {1.5f, 0.1f, 0.08f}, white);
  Block(t, "WindowBottom", PrimitiveType::Box, {win.x, win.y - 0.52f, win.z - 0.02f},
        {1.5f, 0.1f, 0.08f}, white);
  Block(t, "WindowLeft", PrimitiveType::Box, {win.x - 0.7f, win.y, win.z - 0.02f},
        {0.1f, 0.95f, 0.08f}, white);
  Block(t, "WindowRight", PrimitiveType::Box, {win.x + 0.7f, win.y, win.z - 0.02f},
        {0.1f, 0.95f, 0.08f}, white);
  Block(t, "WindowBar", PrimitiveType::Box, {win.x, win.y, win.z - 0.03f}, {0.05f, 0.95f, 0.05f},
        white);

  // Bed in the back-left corner.
  const Vector3 bed{-w / 2 + 0.85f, 0, d / 2 - 1.15f};
  Block(t, "BedFrame", PrimitiveType::Box, {bed.x, 0.2f, bed.z}, {1.4f, 0.4f, 2.1f}, wood);
  Block(t, "Blanket", PrimitiveType::Box, {bed.x, 0.5f, bed.z - 0.3f}, {1.36f, 0.2f, 1.5f}, accent);
  Block(t, "Pillow", PrimitiveType::Box, {bed.x, 0.5f, bed.z + 0.7f}, {1.0f, 0.2f, 0.5f}, white);
  Block(t, "Headboard", PrimitiveType::Box, {bed.x, 0.6f, bed.z + 1.02f}, {1.4f, 1.0f, 0.08f},
        wood);

  // The creator's corner on the right wall: desk, screen, ring light.
  const Vector3 desk{w / 2 - 0.45f, 0, -0.2f};
  Block(t, "DeskTop", PrimitiveType::Box, {desk.x, 0.76f, desk.z}, {0.75f, 0.06f, 1.5f}, wood);
  Block(t, "DeskLegA", PrimitiveType::Box, {desk.x, 0.37f, desk.z - 0.68f}, {0.65f, 0.74f, 0.06f},
        trim);
  Block(t, "DeskLegB", PrimitiveType::Box, {desk.x, 0.37f, desk.z + 0.68f}, {0.65f, 0.74f, 0.06f},
        trim);
  Block(t, "Screen", PrimitiveType::Box, {desk.x + 0.2f, 1.1f, desk.z}, {0.05f, 0.5f, 0.85f}, dark);
  Block(t, "ScreenGlow", PrimitiveType::Box, {desk.x + 0.17f, 1.1f, desk.z}, {0.02f, 0.42f, 0.77f},
        accent);
  Block(t, "Chair", PrimitiveType::Box, {desk.x - 0.7f, 0.45f, desk.z}, {0.5f, 0.1f, 0.5f}, accent);
  Block(t, "ChairBack", PrimitiveType::Box, {desk.x - 0.95f, 0.8f, desk.z}, {0.08f, 0.65f, 0.5f},
        accent);
  Block(t, "ChairLeg", PrimitiveType::Cylinder, {desk.x - 0.7f, 0.2f, desk.z}, {0.08f, 0.2f, 0.08f},
        dark);
  Block(t, "LightStand", PrimitiveType::Cylinder, {desk.x - 0.3f, 0.8f, desk.z - 1.1f},
        {0.04f, 0.8f, 0.04f}, dark);
  Block(t, "RingLight", PrimitiveType::Cylinder, {desk.x - 0.3f, 1.75f, desk.z - 1.1f},
        {0.55f, 0.03f, 0.55f}, white, {90, 45, 0});  // the disc faces the room

  // Rug, plant, shelf.
  Block(t, "Rug", PrimitiveType::Box, {-0.2f, 0.03f, -0.4f}, {w * 0.42f, 0.06f, d * 0.36f}, rug);
  const Vector3 plant{w / 2 - 0.45f, 0, d / 2 - 0.45f};
  Block(t, "Pot", PrimitiveType::Cylinder, {plant.x, 0.22f, plant.z}, {0.4f, 0.22f, 0.4f}, trim);
  Block(t, "Leaves", PrimitiveType::Sphere, {plant.x, 0.8f, plant.z}, {0.75f, 0.9f, 0.75f}, leaf);
  Block(t, "Shelf", PrimitiveType::Box, {w / 2 - 0.12f, 2.05f, d / 4}, {0.25f, 0.05f, 1.2f}, wood);
  Block(t, "BookA", PrimitiveType::Box, {w / 2 - 0.14f, 2.2f, d / 4 - 0.35f}, {0.2f, 0.26f, 0.08f},
        accent);
  Block(t, "BookB", PrimitiveType::Box, {w / 2 - 0.14f, 2.19f, d / 4 - 0.25f}, {0.2f, 0.24f, 0.08f},
        rug);
  Block(t, "Trophy", PrimitiveType::Sphere, {w / 2 - 0.14f, 2.16f, d / 4 + 0.3f},
        {0.14f, 0.18f, 0.14f}, Paint(tag + "gold", {1.0f, 0.80f, 0.25f, 1}));
  // Bigger rooms gain a sofa.
  if (level >= 3) {
    const Vector3 sofa{-w / 2 + 0.55f, 0, -d / 2 + 1.4f};
    // The seat stops where the back begins: boxes that cut into each other sort badly.
    Block(t, "SofaSeat", PrimitiveType::Box, {sofa.x + 0.1f, 0.3f, sofa.z}, {0.7f, 0.35f, 1.8f},
          accent);
    Block(t, "SofaBack", PrimitiveType::Box, {sofa.x - 0.35f, 0.65f, sofa.z}, {0.2f, 0.6f, 1.8f},
          accent);
  }
  return room;
}

// The nickname plate's backdrop shows only while the plate has a nickname to show (a
// player whose nickname preference is empty gets no empty dark bar over the avatar).
class NicknamePlateBackdrop : public Component {
 public:
  VZ_COMPONENT(NicknamePlateBackdrop)
  Ref<Text> label;
  Ref<Image> backdrop;

  void LateUpdate() override {
    Image* image = backdrop.Get();
    if (!image) return;
    const bool show = label && !label->text.empty();
    if (image->enabled() != show) image->SetEnabled(show);
  }
};

// The record control opens the list only while no stage of a vlip is on screen.
class RecordButtonGate : public Component {
 public:
  VZ_COMPONENT(RecordButtonGate)
  Ref<Button> recordButton;
  Ref<GameObject> categoryListPanel, newVlipPanel, rewardVlipPanel;

  void LateUpdate() override {
    const bool free = !categoryListPanel->activeSelf() && !newVlipPanel->activeSelf() &&
                      !rewardVlipPanel->activeSelf();
    if (recordButton->interactable != free) recordButton->interactable = free;
  }
};

struct CameraSetup {
  Vector3 position;
  Vector3 euler;
  float size;
};

// The part of the canvas the room may fill: below the room badge, above the wardrobe
// button, with a margin at the sides (anchored canvas units from the centre).
constexpr float kViewTop = 640, kViewBottom = -760, kViewHalfWidth = 515;

// An isometric view that shows the whole room, floor edges and wall tops included, in the
// free part of the screen, whatever the room's size and the screen's shape.
CameraSetup RoomCamera(const RoomLook& look, Vector3 centre) {
  CameraSetup cam;
  cam.euler = {30, 45, 0};
  const Quaternion rotation = Quaternion::Euler(cam.euler);
  const Vector3 right = rotation * Vector3{1, 0, 0};
  const Vector3 up = rotation * Vector3{0, 1, 0};
  const Vector3 forward = rotation * Vector3{0, 0, 1};
  // The corners of the room's box: floor edge below the floor, the walls' outer faces, and the
  // walls' tops.
  const float x0 = -look.width / 2 - 0.1f, x1 = look.width / 2 + 0.2f;
  const float z0 = -look.depth / 2 - 0.1f, z1 = look.depth / 2 + 0.2f;
  const float y0 = -0.2f, y1 = 3.0f;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (float x : {x0, x1})
    for (float y : {y0, y1})
      for (float z : {z0, z1}) {
        const Vector3 p{x, y, z};
        minX = std::min(minX, Dot(p, right));
        maxX = std::max(maxX, Dot(p, right));
        minY = std::min(minY, Dot(p, up));
        maxY = std::max(maxY, Dot(p, up));
      }
  // Canvas units per world unit that fit both extents; a screen narrower than the canvas
  // shows less of the width, so the width is fitted to the narrower of the two.
  const Vector2 screen = Input::screenSize();
  const float canvasAspect = kCanvasWidth / kCanvasHeight;
  const float screenAspect = screen.y > 0 ? screen.x / screen.y : canvasAspect;
  const float widthShare = std::min(1.0f, screenAspect / canvasAspect);
  const float k = std::min(2 * kViewHalfWidth * widthShare / (maxX - minX),
                           (kViewTop - kViewBottom) / (maxY - minY));
  cam.size = (kCanvasHeight / 2) / k;
  // The room's centre lands on the middle of the free part of the canvas.
  const float centreX = (minX + maxX) / 2;
  const float centreY = (minY + maxY) / 2 - ((kViewTop + kViewBottom) / 2) / k;
  cam.position = centre + right * centreX + up * centreY - forward * 30.0f;
  return cam;
}

// The three stages of a vlip and the first vlip's hints, wired to each other.
void BuildVlipStages(Transform& c, int roomLevel, TempVar_FromJsonClass& tempVar,
                     JSON_LoadSaveSystem& saveSystem, Button& record, const RoomLife& life) {
  const std::string timerAsset = LoadTimerBaseAsset(roomLevel).value_or("");

  CategoryListParts list = BuildCategoryListPanel(c, roomLevel);
  list.sheet->tempVar = &tempVar;
  list.sheet->roomCategoryValueJSON = LoadResultRangeAsset(roomLevel).value_or("");
  list.sheet->timerCategoryJSON = timerAsset;
  record.AddListener([panel = Ref<GameObject>(list.panel)] { panel->SetActive(true); });
  record.AddListener(Call(*list.scrollReset, &ResetScrollRecPosition::ResetScrollRectPosition));

  NewVlipParts vlip = BuildNewVlipPanel(c);
  ResultPanelParts result = BuildResultPanel(c, roomLevel, tempVar, saveSystem);
  // A drag over an open list or result scrolls it; the room stays still behind.
  BlockRoomCamera(*list.panel, life);
  BlockRoomCamera(*result.panel, life);

  GameObject& stages = GameObject::Create("VlipStages");
  auto& choice = stages.AddComponent<SelectedVeravoz>();
  choice.newVlipPanel = vlip.panel;
  choice.categoryListPanel = list.panel;
  choice.vlipTimerObject = vlip.timerObject;
  choice.intrattenimentoBTN = list.entries[0];
  choice.voiceOverBTN = list.entries[1];
  choice.challengeBTN = list.entries[2];
  choice.balloBTN = list.entries[3];
  choice.videogiochiBTN = list.entries[4];
  choice.fitnessBTN = list.entries[5];
  choice.cucinaBTN = list.entries[6];
  auto& restore = stages.AddComponent<VlipController>();
  restore.timerVlipPanel = vlip.panel;
  restore.timerVlipObject = vlip.timerObject;
  restore.rewardVlipPanel = result.panel;
  restore.rewardVlipObject = result.object;
  auto& gate = stages.AddComponent<RecordButtonGate>();
  gate.recordButton = &record;
  gate.categoryListPanel = list.panel;
  gate.newVlipPanel = vlip.panel;
  gate.rewardVlipPanel = result.panel;

  VlipTimerV2& timer = *vlip.timer;
  timer.tempVar = &tempVar;
  timer.categoryTimerJson = timerAsset;
  timer.clapperBoardButton = vlip.clapperBoard;
  timer.rewardPanel = result.panel;
  timer.rewardObject = result.object;
  timer.timerVlipPanel = vlip.panel;
  timer.timerVlipObject = vlip.timerObject;
  timer.timerText = vlip.timerText;

  // First vlip: the hints and their four watchers.
  const RectTransform* closeRect =
      result.closeButton ? result.closeButton->gameObject().GetComponent<RectTransform>() : nullptr;
  HintTabs tabs = BuildFirstVlipHints(
      *record.gameObject().GetComponent<RectTransform>(),
      *list.entries[0]->gameObject().GetComponent<RectTransform>(),
      *vlip.clapperBoard->gameObject().GetComponent<RectTransform>(), closeRect);
  auto& start = stages.AddComponent<FirstVlipTutorialStart>();
  start.tempVar = &tempVar;
  start.newVlipTab = tabs.newVlip;
  start.registraTab = tabs.registra;
  start.inRegistrazioneTab = tabs.inRegistrazione;
  start.rewardTab = tabs.reward;
  auto& first = stages.AddComponent<CloseFirstVlipTutorialTab>();
  first.newVlipButton = &record;
  first.newVliptutorialTab = tabs.newVlip;
  first.registraNuovoVlipTab = tabs.registra;
  auto& recording = tabs.registra->AddComponent<RegistraVlipScript>();
  recording.registrazioneVlipTab = vlip.panel;
  recording.registrazioneVlipTutorialTab = tabs.registra;
  recording.inRegistrazioneTabTutorial = tabs.inRegistrazione;
  auto& follow = tabs.registra->AddComponent<HintFollowsPanel>();
  follow.hint = tabs.registra->GetComponent<CanvasGroup>();
  follow.panel = list.panel;
  auto& rewardHint = tabs.inRegistrazione->AddComponent<RewardTutorial>();
  rewardHint.inRegistrazioneTutorialPanel = tabs.inRegistrazione;
  rewardHint.rewardTutorialPanel = tabs.reward;
  rewardHint.rewardPanel = result.panel;
  auto& finished = tabs.reward->AddComponent<TutorialFinishedScript>();
  finished.rewardTutorialTab = tabs.reward;
  finished.rewardPanel = result.panel;
}

}  // namespace

void BuildRoom(int roomLevel) {
  const RoomLook& look = kRoomLooks[static_cast<size_t>(roomLevel - 1)];

  GameObject& saveObject = GameObject::Create("SaveSystem");
  auto& saveSystem = saveObject.AddComponent<JSON_LoadSaveSystem>();
  saveObject.AddComponent<SaveData_OnExit>().saveSystem = &saveSystem;
  GameObject& tempVarObject = GameObject::Create("TempVar");
  auto& tempVar = tempVarObject.AddComponent<TempVar_FromJsonClass>();
  tempVar.loadSaveSystem = &saveSystem;

  const Vector3 centre = RoomCentre(roomLevel);
  CameraSetup cam = RoomCamera(look, centre);
  GameObject& room = BuildRoomShell(look, roomLevel, centre);
  const RoomLife life =
      BuildRoomLife({.roomLevel = roomLevel,
                     .cameraPosition = cam.position,
                     .cameraEuler = cam.euler,
                     .cameraSize = cam.size,
                     .background = Shade(look.wall, 0.55f),
                     .tempVar = &tempVar,
                     .saveSystem = &saveSystem,
                     .furniture = &room,
                     .floor = {centre.x - look.width / 2, centre.z - look.depth / 2,
                               centre.x + look.width / 2, centre.z + look.depth / 2}});

  GameObject& canvas = MakeCanvas("Canvas");
  Transform& c = canvas.transform();

  // Top bar: nickname and coins.
  GameObject& bar = Node(c, "TopBar", {0, 855}, {1080, 210});
  bar.AddComponent<Image>().color = Color{0.10f, 0.08f, 0.22f, 0.88f};
  auto& formatter = bar.AddComponent<MostraImportiConLettere>();
  auto& topBar = bar.AddComponent<Load_playerValueUI_pannelloSuperiore>();
  MakeImage(bar.transform(), "AvatarBadge", {-440, -10}, {120, 120}, colors::kPrimary, "circle");
  MakeText(bar.transform(), "AvatarInitial", "\u263A", {-440, -10}, {120, 120}, 72, colors::kPaper);
  Text& nickname = MakeText(bar.transform(), "NicknameText", "", {-130, 22}, {460, 80}, 52,
                            colors::kPaper, Text::Left);
  nickname.wrap = false;  // one line: a long nickname is cut at the coins, not wrapped out
  MakeText(bar.transform(), "FollowersIcon", "\u2665", {-340, -48}, {44, 50}, 36, colors::kPrimary);
  Text& followers = MakeText(bar.transform(), "FollowersText", "", {-150, -48}, {330, 50}, 36,
                             Color{1, 1, 1, 0.85f}, Text::Left);
  followers.wrap = false;
  MakeImage(bar.transform(), "CoinsBack", {320, -10}, {380, 110}, Color{1, 1, 1, 0.14f}, "rounded");
  MakeImage(bar.transform(), "CoinIcon", {185, -10}, {80, 80}, colors::kGold, "circle");
  MakeText(bar.transform(), "CoinIconMark", "$", {185, -10}, {80, 80}, 52,
           Color{0.55f, 0.38f, 0.05f, 1});
  Text& coins = MakeText(bar.transform(), "CoinsText", "", {365, -10}, {260, 100}, 54,
                         colors::kPaper, Text::Left);
  coins.wrap = false;
  topBar.tempVar = &tempVar;
  topBar.mostraImporti = &formatter;
  topBar.nicknameText = &nickname;
  topBar.coinsText = &coins;
  auto& values = bar.AddComponent<Room_Text_Controller>();
  values.mostraImporti = &formatter;
  values.loadSaveSystem = &saveSystem;
  values.tempVar = &tempVar;
  values.nicknameTXT = &nickname;
  values.coinsTXT = &coins;
  values.followersTXT = &followers;

  MakeImage(c, "RoomBadge", {0, 700}, {360, 84}, Color{1, 1, 1, 0.82f}, "rounded");
  MakeText(c, "RoomTitle", Phrase("Stanza") + " " + std::to_string(roomLevel), {0, 700}, {360, 84},
           48);

  // The nickname plate floats above the avatar's head.
  Image& plateBack = MakeImage(c, "NicknamePlateBack", {}, {560, 76},
                               Color{0.10f, 0.08f, 0.22f, 0.75f}, "rounded");
  auto& plateLabel = MakeText(c, "NicknamePlate", "", {}, {540, 76}, 44, colors::kPaper);
  plateLabel.wrap = false;
  PinAboveAvatar(plateBack.gameObject(), life);
  PinAboveAvatar(plateLabel.gameObject(), life);
  auto& plateBackdrop = plateBack.gameObject().AddComponent<NicknamePlateBackdrop>();
  plateBackdrop.label = &plateLabel;
  plateBackdrop.backdrop = &plateBack;
  plateLabel.gameObject().AddComponent<Mostra_Nickname>().nickname = &plateLabel;

  // The network-loss watch, on a canvas above the room's own.
  GameObject& alerts = MakeCanvas("AlertCanvas", 10);
  GameObject& watch = BuildNoInternetWatch(alerts.transform());
  BlockRoomCamera(*watch.GetComponent<PersistentCheckConnection>()->NoInternetPanel, life);

  // Record and wardrobe buttons.
  GameObject& controls = Node(c, "BottomBar", {0, -850}, {1080, 220});
  auto& wardrobe = controls.AddComponent<OpenWardrobeFromRoom>();
  wardrobe.loadSaveSystem = &saveSystem;
  Button& record = MakeButton(controls.transform(), "RecordButton", "\u25CF " + Phrase("NuovoVlip"),
                              {-265, 0}, {470, 150}, colors::kPrimary);
  MakeButton(controls.transform(), "WardrobeButton", Phrase("Guardaroba"), {265, 0}, {470, 150},
             colors::kSecondary, Call(wardrobe, &OpenWardrobeFromRoom::OpenWardrobe));

  BuildVlipStages(c, roomLevel, tempVar, saveSystem, record, life);
}

}  // namespace vz::scenes
