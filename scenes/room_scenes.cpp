// The eight room scenes, one builder driven by the table of what sets each room apart.
// Each room: save service and mirror, the pause/quit save, the top bar, the wandering avatar
// dressed from the save file with the camera rig that follows it (room_life), the wardrobe
// button, and the vlip's three stages (category list, new-vlip panel, result panel) with the
// first vlip's hints.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/avatar/avatar_appearance.h"
#include "game/economy/category_objects.h"
#include "game/economy/category_unlocking.h"
#include "game/economy/room_unlocking.h"
#include "game/economy/upgrade_prices.h"
#include "game/flow/amount_format.h"
#include "game/flow/scene_openers.h"
#include "game/flow/top_bar.h"
#include "game/production/category_choice.h"
#include "game/production/recording_timer.h"
#include "game/production/room_sheets.h"
#include "game/production/tutorial.h"
#include "game/production/video_results.h"
#include "game/room/room_camera.h"
#include "game/room/room_view.h"
#include "game/services/connectivity.h"
#include "game/shell/panel_behaviours.h"
#include "game/state/save_points.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "scenes/avatar_rig.h"
#include "scenes/boot_scene.h"
#include "scenes/equipment_models.h"
#include "scenes/feedback_fx.h"
#include "scenes/flow_scenes.h"
#include "scenes/goal_panel.h"
#include "scenes/idle_income.h"
#include "scenes/production_panels.h"
#include "scenes/result_panel.h"
#include "scenes/room_equipment.h"
#include "scenes/room_interiors.h"
#include "scenes/room_life.h"
#include "scenes/save_notice.h"
#include "scenes/settings_panels.h"
#include "scenes/ui_kit.h"
#include "scenes/upgrade_panels.h"

namespace vz::scenes {

using namespace ui;

namespace {

// The bottom bar's controls other than the record control.
struct BottomBar {
  Button* upgrade = nullptr;
  Button* rooms = nullptr;
  Button* wardrobe = nullptr;
};

// A bottom-bar control with a glyph over its caption.
Button& BarButton(Transform& bar, std::string name, const char* glyph, const Phrase& caption,
                  float x, Color color) {
  constexpr Vector2 kSize{206, 150};
  Button& b = MakeButton(bar, std::move(name), caption, {x, 0}, kSize, color, {}, 30);
  GameObject& text = b.gameObject().GetComponentInChildren<Text>()->gameObject();
  text.GetComponent<RectTransform>()->SetAnchoredPosition({0, -40});
  text.GetComponent<RectTransform>()->sizeDelta = {kSize.x - 12, 50};
  text.GetComponent<Text>()->wrap = false;
  MakeText(b.transform(), "Glyph", glyph, {0, 22}, {kSize.x, 80}, 60, colors::kPaper).wrap = false;
  return b;
}

// The economy's panels on their own canvas, wired to the bottom bar, the category list and the
// room's equipment (returned).
RoomEquipment BuildEconomy(int roomLevel, TempVar_FromJsonClass& tempVar,
                           JSON_LoadSaveSystem& saveSystem, MostraImportiConLettere& formatter,
                           const BottomBar& bar, const CategoryListParts& list,
                           SelectedVeravoz& choice, const RoomLife& life) {
  GameObject& canvas = MakeCanvas("EconomyCanvas", 2);
  Transform& c = canvas.transform();
  const EconomyRefs refs{&tempVar, &saveSystem, &formatter};
  UpgradeTabParts tab = BuildUpgradeTab(c, refs);
  RoomUnlockParts rooms = BuildRoomUnlockPanel(c, refs);
  GameObject& toUnlock = BuildCategoryToUnlockPanel(
      c, [list = Ref<GameObject>(list.panel), tabPanel = Ref<GameObject>(tab.panel)] {
        if (list) list->SetActive(false);
        if (tabPanel) tabPanel->SetActive(true);
      });
  InsufficientCoinsParts coins = BuildInsufficientCoinsPanel(c, refs);
  tab.cost->moneteInsufficientiPanel = coins.panel;
  rooms.script->moneteInsufficientiPanel = coins.panel;

  bar.upgrade->AddListener([p = Ref<GameObject>(tab.panel)] { p->SetActive(true); });
  bar.rooms->AddListener([p = Ref<GameObject>(rooms.panel)] { p->SetActive(true); });
  for (GameObject* panel : {tab.panel, rooms.panel}) {
    auto& others = panel->AddComponent<Disable_otherButton>();
    others.upgradeButton = bar.upgrade;
    others.wardrobeButton = bar.wardrobe;
    others.roomButton = bar.rooms;
  }

  // The category list: which lockable entries can be recorded, and the way to unlock the rest.
  auto& unlocker = list.panel->AddComponent<UnlockerCategory>();
  unlocker.selectedVeravoz = &choice;
  unlocker.tempVar = &tempVar;
  unlocker.categoriaDaSbloccarePanel = &toUnlock;
  for (int l = 0; l < 6; ++l) {
    const auto i = static_cast<size_t>(l), entry = static_cast<size_t>(l + 1);
    unlocker.lockedPanel[i] = list.lockedPanels[entry];
    unlocker.categoryBtn[i] = list.entries[entry];
    unlocker.categoryText[i] = list.captions[entry];
    list.unlockTaps[entry]->AddListener([u = Ref<UnlockerCategory>(&unlocker), l] {
      if (u) (u.Get()->*kCategoryTapOf[static_cast<size_t>(l)])();
    });
  }

  // The equipment: a tap on a piece opens its information panel; while any panel of the
  // economy is open, taps on the room open nothing, and the tab rebuilds the equipment when it
  // closes so a purchase shows its new tier.
  RoomEquipment equipment = BuildRoomEquipment(roomLevel, tempVar, *life.camera, tab.infoPanels);
  ReloadEquipmentAround(*tab.panel, equipment);
  if (equipment.controller) BuildTierPopIn(*equipment.controller, tempVar, *life.camera);
  std::vector<GameObject*> panels = {tab.panel, rooms.panel, &toUnlock, coins.panel};
  for (GameObject* info : tab.infoPanels) panels.push_back(info);
  for (GameObject* panel : panels) {
    BlockEquipmentTaps(*panel, equipment);
    BlockRoomCamera(*panel, life);
  }
  return equipment;
}

// Every panel that covers the room (a modal, with its full-screen backdrop) takes the taps on
// the equipment and the camera's drags away from the room while it is open.
void HoldRoomUnderModals(const RoomEquipment& equipment, const RoomLife& life,
                         GameObject& alsoCovering) {
  std::vector<GameObject*> covering = {&alsoCovering};
  std::vector<Transform*> stack;
  for (GameObject* root : SceneManager::RootObjects()) stack.push_back(&root->transform());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < t->childCount(); ++i) {
      Transform& child = t->GetChild(i);
      if (child.gameObject().name() == "Backdrop" && child.gameObject().GetComponent<Image>())
        covering.push_back(&t->gameObject());
      stack.push_back(&child);
    }
  }
  for (GameObject* panel : covering) {
    if (!panel->GetComponent<DisableRayCastController>()) BlockEquipmentTaps(*panel, equipment);
    if (!panel->GetComponent<BlockCamersRotation>()) BlockRoomCamera(*panel, life);
  }
}

// The three stages of a vlip and the first vlip's hints, wired to each other.
CategoryListParts BuildVlipStages(Transform& c, int roomLevel, TempVar_FromJsonClass& tempVar,
                                  JSON_LoadSaveSystem& saveSystem, Button& record,
                                  const RoomLife& life, SelectedVeravoz*& choiceOut) {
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
  choiceOut = &choice;
  choice.newVlipPanel = vlip.panel;
  choice.categoryListPanel = list.panel;
  choice.vlipTimerObject = vlip.timerObject;
  for (size_t c = 0; c < kEntryButtonOf.size(); ++c) choice.*kEntryButtonOf[c] = list.entries[c];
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
  return list;
}

}  // namespace

void BuildRoom(int roomLevel) {
  const RoomLook& look = RoomLookFor(roomLevel);

  GameObject& saveObject = GameObject::Create("SaveSystem");
  auto& saveSystem = saveObject.AddComponent<JSON_LoadSaveSystem>();
  saveObject.AddComponent<SaveData_OnExit>().saveSystem = &saveSystem;
  GameObject& tempVarObject = GameObject::Create("TempVar");
  auto& tempVar = tempVarObject.AddComponent<TempVar_FromJsonClass>();
  tempVar.loadSaveSystem = &saveSystem;

  const Vector3 centre = RoomCentre(roomLevel);
  CameraSetup cam = RoomCamera(roomLevel, centre);
  GameObject& room = BuildRoomShell(roomLevel, centre);
  const RoomLife life =
      BuildRoomLife({.roomLevel = roomLevel,
                     .cameraPosition = cam.position,
                     .cameraEuler = cam.euler,
                     .cameraSize = cam.size,
                     .roomLow = cam.roomLow,
                     .roomHigh = cam.roomHigh,
                     .viewWindow = cam.window,
                     .background = Shade(look.wall, 0.55f),
                     .tempVar = &tempVar,
                     .saveSystem = &saveSystem,
                     .furniture = &room,
                     // The equipment comes and goes with upgrades: its places stay off the walk.
                     .keepOut = EquipmentFootprints(roomLevel, kObstacleAbove, kObstacleBelow),
                     .floor = {centre.x - look.width / 2, centre.z - look.depth / 2,
                               centre.x + look.width / 2, centre.z + look.depth / 2}});

  if (life.camera) {
    auto& follow = life.camera->gameObject().AddComponent<RoomViewFollowsScreen>();
    follow.level = roomLevel;
    follow.centre = centre;
    follow.camera = life.camera;
    follow.zoom = life.camera->gameObject().GetComponent<Camera_Zoom>();
    if (GameObject* anchor = GameObject::Find("ViewAnchor"))
      follow.keep = anchor->GetComponent<KeepRoomInView>();
    follow.frame = [](int l, Vector3 c) {
      const CameraSetup framed = RoomCamera(l, c);
      return RoomViewFollowsScreen::Framing{framed.size, framed.window};
    };
    follow.size = cam.size;
    follow.screen = Input::screenSize();
    follow.canvasHeight = UI::CanvasHeight();
  }

  GameObject& canvas = MakeCanvas("Canvas");
  Transform& c = canvas.transform();

  // Top bar: nickname and coins.
  GameObject& bar = PinToTop(Node(c, "TopBar", {0, 855}, {1080, 210}));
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
  Image& coinIcon =
      MakeImage(bar.transform(), "CoinIcon", {185, -10}, {80, 80}, colors::kGold, "circle");
  MakeText(coinIcon.transform(), "CoinIconMark", "$", {0, 0}, {80, 80}, 52,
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
  sfx::Prepare();
  BuildCoinCounter(bar.transform(), coins, coinIcon.gameObject(), tempVar);

  PinToTop(MakeImage(c, "RoomBadge", {0, 700}, {360, 84}, Color{1, 1, 1, 0.82f}, "rounded")
               .gameObject());
  PinToTop(MakeText(c, "RoomTitle", Phrase("Stanza") + " " + std::to_string(roomLevel), {0, 700},
                    {360, 84}, 48)
               .gameObject());
  BuildNextGoalCard(c, tempVar);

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
  BuildSaveNotice();

  // The bottom bar: the record control, then upgrades, rooms and the wardrobe.
  GameObject& controls = PinToBottom(Node(c, "BottomBar", {0, -850}, {1080, 220}));
  Transform& b = controls.transform();
  auto& wardrobe = controls.AddComponent<OpenWardrobeFromRoom>();
  wardrobe.loadSaveSystem = &saveSystem;
  Button& record = MakeButton(b, "RecordButton", "\u25CF " + Phrase("NuovoVlip"), {-340, 0},
                              {360, 150}, colors::kPrimary, {}, 48);
  BottomBar bottom;
  bottom.upgrade = &BarButton(b, "UpgradeTabButton", "\u25B2", Phrase("Potenzia"), -38,
                              Color{0.98f, 0.55f, 0.25f, 1});
  bottom.rooms =
      &BarButton(b, "RoomsButton", "\u2302", Phrase("Stanze"), 188, Color{0.20f, 0.62f, 0.55f, 1});
  bottom.wardrobe =
      &BarButton(b, "WardrobeButton", "\u2605", Phrase("Guardaroba"), 414, colors::kSecondary);
  bottom.wardrobe->AddListener(Call(wardrobe, &OpenWardrobeFromRoom::OpenWardrobe));

  SelectedVeravoz* choice = nullptr;
  CategoryListParts list = BuildVlipStages(c, roomLevel, tempVar, saveSystem, record, life, choice);
  const RoomEquipment equipment =
      BuildEconomy(roomLevel, tempVar, saveSystem, formatter, bottom, list, *choice, life);

  // Passive income under the top bar; the offline panel over everything but the alerts.
  BuildRoomIncome(tempVar, saveSystem);
  BuildCelebration(roomLevel, tempVar);

  // Settings, review prompt, exit question and music: last, as they wire to what came before.
  BuildRoomSettings({.roomCanvas = &c,
                     .tempVar = &tempVar,
                     .saveSystem = &saveSystem,
                     .noInternetWatch = &watch});
  // The settings button sits on the room canvas, so the list and the result panel hide it while
  // they are open rather than have it drawn over their corner.
  Transform* settings = c.Find("SettingsButton");
  Transform* result = c.Find("RewardVlipPanel");
  if (settings && result)
    for (GameObject* panel : {list.panel, &result->gameObject()})
      panel->AddComponent<DisableSettingsButton>().settingsButton = &settings->gameObject();
  HoldRoomUnderModals(equipment, life,
                      *watch.GetComponent<PersistentCheckConnection>()->NoInternetPanel);
}

}  // namespace vz::scenes
