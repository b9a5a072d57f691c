// The vlip panels of a room, built from the ui kit on the 1080 x 1920 canvas.
#include "scenes/production_panels.h"

#include <iterator>
#include <string>

#include "game/catalog/catalog.h"
#include "game/economy/category_unlocking.h"
#include "game/production/category_choice.h"
#include "game/production/recording_timer.h"
#include "game/production/room_sheets.h"
#include "game/production/tutorial.h"
#include "game/shell/panel_behaviours.h"
#include "scenes/feedback_fx.h"
#include "scenes/flow_scenes.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

using namespace ui;

namespace {

// How each category's row looks, in `ContentCategory` order; its names are the catalog's.
struct CategoryLook {
  const char* glyph;  // drawn on its icon
  Color color;
};
// clang-format off
constexpr CategoryLook kCategoryLooks[] = {
  {"\u263A", {0.98f, 0.55f, 0.25f, 1}},  // Intrattenimento
  {"\u266A", {0.33f, 0.42f, 0.96f, 1}},  // VoiceOver
  {"\u2691", {0.90f, 0.25f, 0.30f, 1}},  // Sfida
  {"\u266B", {0.80f, 0.35f, 0.80f, 1}},  // Ballo
  {"\u25B6", {0.20f, 0.70f, 0.55f, 1}},  // Videogiochi
  {"\u2665", {0.95f, 0.35f, 0.55f, 1}},  // Fitness
  {"\u2615", {0.60f, 0.45f, 0.30f, 1}},  // Cucina
};
// clang-format on
static_assert(std::size(kCategoryLooks) == kCategoryCount, "every category needs its look");

constexpr float kRowHeight = 200, kRowGap = 14;
constexpr Vector2 kListBox{1000, 1480};
constexpr Vector2 kListPos{0, -70};  // the scroll view inside the list's box
constexpr Vector2 kListSize{960, 1200};
constexpr Vector2 kVlipBox{900, 1040};
constexpr float kClapperY = -250;  // low enough that the open stick clears the hint above

// Canvas anchored position (from the centre, y up) of a control's rect as laid out now.
Vector2 CentreOf(const RectTransform& rt) {
  const Rect r = rt.CanvasRect();
  return {r.x + r.w / 2 - kCanvasWidth / 2, UI::CanvasHeight() / 2 - (r.y + r.h / 2)};
}

// What a hint tab placed from the centre of the canvas as it is now keeps to the bottom edge
// instead, as what it points at does.
void KeepToBottom(GameObject& tab) {
  const float half = UI::CanvasHeight() / 2;
  for (size_t i = 0; i < tab.transform().childCount(); ++i) {
    auto* rt = tab.transform().GetChild(i).gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    const Vector2 p = rt->anchoredPosition();
    rt->anchorMin.y = rt->anchorMax.y = 0;
    rt->SetAnchoredPosition({p.x, p.y + half});
  }
}

Vector2 SizeOf(const RectTransform& rt) {
  const Rect r = rt.CanvasRect();
  return {r.w, r.h};
}

// The backdrop and the sliding box of a panel; `dims` false leaves taps through the backdrop.
struct PanelFrame {
  GameObject* panel;
  GameObject* box;
  CanvasGroup* backdrop;
};
PanelFrame MakePanelFrame(Transform& canvas, std::string name, Color dim, bool blocks) {
  GameObject& panel = FullNode(canvas, std::move(name));
  // A backdrop that lets taps through dims only the room between the top and bottom bars,
  // whose controls stay live.
  Image& back = blocks
                    ? FullImage(panel.transform(), "Backdrop", dim)
                    : MakeImage(panel.transform(), "Backdrop", {0, 5}, {kCanvasWidth, 1490}, dim);
  if (!blocks) {
    // Between the bars, however tall the canvas: 210 above, 220 below.
    RectTransform& rt = *back.gameObject().GetComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 1490 - kCanvasHeight};
  }
  back.raycastTarget = blocks;
  CanvasGroup& group = back.gameObject().AddComponent<CanvasGroup>();
  group.blocksRaycasts = blocks;
  GameObject& box = FullNode(panel.transform(), "Box");
  return {&panel, &box, &group};
}

void MakeCategoryRow(Transform& content, int category, bool offered, RoomCategorySheet& sheet,
                     CategoryListParts& parts) {
  Button*& entry = parts.entries[static_cast<size_t>(category)];
  const CategoryLook& look = kCategoryLooks[category];
  const catalog::Category& names = catalog::kCategories[static_cast<size_t>(category)];
  const std::string entryName(names.entryObject), lockName(names.name);
  const float top = kRowGap + kRowHeight / 2 + category * (kRowHeight + kRowGap);
  GameObject& row = RowAt(content, "Row" + entryName, top, {930, kRowHeight});
  Transform& r = row.transform();
  Image& card = row.AddComponent<Image>();
  card.sprite = "rounded";
  card.color = offered ? colors::kPaper : Color{0.90f, 0.90f, 0.93f, 1};
  card.raycastTarget = false;

  const Color iconColor = offered ? look.color : colors::kMuted;
  MakeImage(r, "Icon", {-385, 0}, {124, 124}, iconColor, "circle").raycastTarget = false;
  MakeText(r, "IconGlyph", look.glyph, {-385, 0}, {124, 124}, 64, colors::kPaper);

  Text& name = MakeText(r, "NameText", Phrase(CategoryNameKey(category)), {-95, 48}, {440, 64}, 44,
                        offered ? colors::kInk : colors::kMuted, Text::Left);
  name.wrap = false;

  // Second line: expected coins and recording time (the sheet fills them for offered rows).
  MakeImage(r, "CoinIcon", {-294, -16}, {40, 40}, colors::kGold, "circle").raycastTarget = false;
  Text& coins = MakeText(r, "GuadagniText", offered ? "" : "-", {-176, -16}, {180, 52}, 36,
                         colors::kInk, Text::Left);
  coins.wrap = false;
  MakeText(r, "TimeIcon", "\u25F7", {-52, -16}, {44, 52}, 34, colors::kSecondary);
  Text& time = MakeText(r, "TimerValueText", offered ? "" : "-", {66, -16}, {180, 52}, 36,
                        colors::kInk, Text::Left);
  time.wrap = false;

  // Third line: the category's level.
  MakeText(r, "LevelLabel", Phrase("Livello"), {-240, -70}, {130, 44}, 30, colors::kMuted,
           Text::Left);
  Text& level = MakeText(r, "LevelText", "0", {-132, -70}, {90, 44}, 30, colors::kInk, Text::Left);

  Button& button =
      MakeButton(r, entryName, offered ? Phrase("Registra") : Phrase("DaSbloccare"), {340, 0},
                 {230, 124}, offered ? colors::kPrimary : colors::kMuted, {}, 34);
  button.interactable = offered && category == 0;
  entry = &button;
  if (category > 0) {
    const auto c = static_cast<size_t>(category);
    parts.captions[c] = button.gameObject().GetComponentInChildren<Text>();
    // The room keeps it locked: a lock and the room that opens it, over the entry.
    Image& lock = MakeImage(r, "LockedPanel" + lockName, {340, 0}, {230, 124},
                            Color{0.80f, 0.80f, 0.85f, 1}, "rounded");
    MakeLockIcon(lock.transform(), "Lock", {-76, 0}, 56, colors::kMuted,
                 Color{0.80f, 0.80f, 0.85f, 1});
    MakeText(lock.transform(), "RoomText", Phrase("Stanza") + " " + std::to_string(names.firstRoom),
             {28, 0}, {150, 60}, 32, colors::kInk)
        .wrap = false;
    lock.gameObject().SetActive(!offered);
    parts.lockedPanels[c] = &lock.gameObject();
    // To unlock: a tap on the entry tells how.
    Button& tap =
        MakeButton(r, lockName + "DaSbloccareBTN", "", {340, 0}, {230, 124}, Color::Clear());
    tap.gameObject().SetActive(false);
    parts.unlockTaps[c] = &tap;
    auto& gate = row.AddComponent<UnlockTapGate>();
    gate.entry = &button;
    gate.lockedPanel = &lock.gameObject();
    gate.tap = &tap.gameObject();
  }

  sheet.levelText[static_cast<size_t>(category)] = &level;
  if (offered) {
    sheet.guadagniText[static_cast<size_t>(category)] = &coins;
    sheet.timerValueText[static_cast<size_t>(category)] = &time;
  }
}

// A clapperboard: the board with its slate lines, and the striped stick on its hinge.
GameObject& MakeClapperBoard(Transform& parent) {
  GameObject& clapper = Node(parent, "ClapperBoard", {0, 0}, {420, 360});
  Transform& c = clapper.transform();
  const Color board{0.16f, 0.15f, 0.22f, 1};
  MakeImage(c, "Board", {0, -50}, {380, 230}, board, "rounded").raycastTarget = false;
  for (int i = 0; i < 3; ++i)
    MakeImage(c, "Slate" + std::to_string(i), {0, -10 - 50.0f * i}, {320, 6}, Color{1, 1, 1, 0.35f})
        .raycastTarget = false;
  MakeText(c, "Scene", "VLIP", {-90, -100}, {160, 50}, 34, Color{1, 1, 1, 0.8f});
  MakeImage(c, "RecDot", {110, -100}, {34, 34}, colors::kPrimary, "circle").raycastTarget = false;
  // The lower striped band, fixed to the board.
  for (int i = 0; i < 9; ++i)
    MakeImage(c, "Band" + std::to_string(i), {-170 + 42.5f * i, 82}, {42, 44},
              i % 2 ? colors::kPaper : board)
        .raycastTarget = false;
  // The stick turns about its hinge at the board's top-left corner.
  GameObject& stick = Node(c, "ClapperBoardBottom", {-190, 104}, {0, 0});
  for (int i = 0; i < 9; ++i)
    MakeImage(stick.transform(), "Stripe" + std::to_string(i), {0, 0}, {43, 44},
              i % 2 ? colors::kPaper : board)
        .raycastTarget = false;
  auto& view = stick.AddComponent<ClapperStickView>();
  view.segmentLength = 42.5f;
  view.hinge = {0, 22};
  auto& anim = clapper.AddComponent<ClapperBoard_RotateAnimation>();
  anim.clapperBoardBottom = stick;
  return clapper;
}

// A hint tab: a gold card with its text, and an arrow glyph at `arrowAt` that bobs toward
// what it points at. Taps go through.
GameObject& MakeHintTab(Transform& canvas, std::string name, const char* textKey, Vector2 cardAt,
                        Vector2 cardSize, Vector2 arrowAt, bool pointsDown) {
  GameObject& tab = FullNode(canvas, std::move(name));
  CanvasGroup& group = tab.AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  group.interactable = false;
  Transform& t = tab.transform();
  MakeImage(t, "Shadow", {cardAt.x + 6, cardAt.y - 8}, cardSize, Color{0, 0, 0, 0.25f}, "rounded")
      .raycastTarget = false;
  MakeImage(t, "Card", cardAt, cardSize, colors::kGold, "rounded").raycastTarget = false;
  MakeText(t, "HintText", Phrase(textKey), cardAt, {cardSize.x - 50, cardSize.y - 20}, 38,
           colors::kInk);
  Text& arrow = MakeText(t, "Arrow", pointsDown ? "\u25BC" : "\u25B2", arrowAt, {120, 100}, 84,
                         colors::kGold);
  auto& bob = tab.AddComponent<HintArrowBob>();
  bob.ImageToMove = &arrow.gameObject();
  bob.direction = pointsDown ? -1.0f : 1.0f;
  tab.SetActive(false);
  return tab;
}

}  // namespace

CategoryListParts BuildCategoryListPanel(Transform& canvas, int roomLevel) {
  CategoryListParts parts;
  PanelFrame frame = MakePanelFrame(canvas, "CategoryListPanel", colors::kBackdrop, true);
  parts.panel = frame.panel;
  Transform& box = frame.box->transform();
  MakeImage(box, "Card", {0, 0}, kListBox, colors::kCard, "panel");
  const float top = kListBox.y / 2;
  MakeText(box, "TitleText", Phrase("ScegliCategoria_Titolo"), {-40, top - 90}, {760, 80}, 56);
  MakeText(box, "SubtitleText", Phrase("ScegliCategoria_Sottotitolo"), {0, top - 165}, {880, 60},
           34, colors::kMuted);

  auto& motion = frame.panel->AddComponent<Open_Panel_Anim>();
  motion.box = frame.box;
  motion.backgroud = frame.backdrop;
  parts.motion = &motion;
  frame.panel->AddComponent<Back_Gesture_Close_Panel>().panel = frame.panel;
  MakeButton(box, "CloseListButton", "\u2715", {kListBox.x / 2 - 80, top - 80}, {110, 110},
             colors::kMuted, [m = Ref<Open_Panel_Anim>(&motion)] {
               if (m) m->ClosePanel();
             });

  const float contentHeight = kCategoryCount * (kRowHeight + kRowGap) + kRowGap;
  ScrollList list = MakeScrollList(box, "CategoryScroll", kListPos, kListSize, contentHeight,
                                   Color{0.93f, 0.92f, 0.98f, 1});
  auto& reset = list.scroll->gameObject().AddComponent<ResetScrollRecPosition>();
  reset.scrollRect = list.scroll;
  parts.scrollReset = &reset;

  RoomCategorySheet& sheet = AddRoomSheet(*frame.panel, roomLevel);
  parts.sheet = &sheet;
  const int offered = CategoriesInRoom(roomLevel);
  for (int c = 0; c < kCategoryCount; ++c)
    MakeCategoryRow(*list.content, c, c < offered, sheet, parts);

  frame.panel->SetActive(false);
  return parts;
}

NewVlipParts BuildNewVlipPanel(Transform& canvas) {
  NewVlipParts parts;
  // The backdrop dims the room but lets taps through: the wardrobe stays reachable while
  // a vlip records.
  PanelFrame frame =
      MakePanelFrame(canvas, "NewVlipPanel", Color{0.05f, 0.04f, 0.12f, 0.35f}, false);
  parts.panel = frame.panel;
  auto& motion = frame.panel->AddComponent<Open_Panel_Anim>();
  motion.box = frame.box;
  motion.backgroud = frame.backdrop;
  Transform& box = frame.box->transform();
  MakeImage(box, "Card", {0, 0}, kVlipBox, colors::kCard, "panel");
  const float top = kVlipBox.y / 2;
  MakeText(box, "RecLabel", "\u25CF REC", {-kVlipBox.x / 2 + 110, top - 70}, {160, 60}, 36,
           colors::kPrimary);
  MakeText(box, "TitleText", Phrase("InRegistrazione_Titolo"), {40, top - 70}, {620, 70}, 48);
  Text& category =
      MakeText(box, "CategoryText", "", {0, top - 150}, {800, 64}, 44, colors::kSecondary);
  frame.panel->AddComponent<NewVlipCategoryText>().categoryText = &category;

  GameObject& timerObject = Node(box, "VlipTimerObject", {0, 0}, kVlipBox);
  parts.timerObject = &timerObject;
  Transform& t = timerObject.transform();
  Text& timer = MakeText(t, "TimerText", "00:00", {0, top - 290}, {760, 180}, 150, colors::kInk);
  timer.wrap = false;
  parts.timerText = &timer;
  MakeText(t, "ClapperHint", Phrase("Ciak_Suggerimento"), {0, top - 410}, {800, 56}, 34,
           colors::kMuted);
  Button& clapper = MakeButton(t, "ClapperBoardButton", "", {0, kClapperY}, {440, 380},
                               Color{0.99f, 0.90f, 0.93f, 1});
  clapper.colors.disabledColor = Color{1, 1, 1, 1};  // the board keeps its look at 00:00
  GameObject& board = MakeClapperBoard(clapper.transform());
  auto& squeeze = clapper.gameObject().AddComponent<ScaleEffect_OnClick>();
  squeeze.clapperBoard = board;
  clapper.AddListener(Call(squeeze, &ScaleEffect_OnClick::ScaleOnClick));
  SetPressSound(clapper, sfx::kClapperboard);
  parts.clapperBoard = &clapper;
  parts.timer = &timerObject.AddComponent<VlipTimerV2>();

  timerObject.SetActive(false);
  frame.panel->SetActive(false);
  return parts;
}

HintTabs BuildFirstVlipHints(const RectTransform& recordButton, const RectTransform& firstEntry,
                             const RectTransform& clapperBoard, const RectTransform* resultClose) {
  HintTabs tabs;
  GameObject& canvas = MakeCanvas("TutorialCanvas", kTutorialCanvasOrder);
  Transform& c = canvas.transform();

  const Vector2 record = CentreOf(recordButton), recordSize = SizeOf(recordButton);
  const float recordTop = record.y + recordSize.y / 2;
  tabs.newVlip =
      &MakeHintTab(c, "NewVliptutorialTab", "Tutorial_NuovoVlip", {record.x + 250, recordTop + 180},
                   {820, 130}, {record.x, recordTop + 60}, true);
  KeepToBottom(*tabs.newVlip);  // the record control is on the bottom bar

  // The list slides in: its rows are placed where they rest once open.
  const Vector2 entry = CentreOf(firstEntry), entrySize = SizeOf(firstEntry);
  const float entryBottom = entry.y - entrySize.y / 2;
  tabs.registra = &MakeHintTab(c, "RegistraNuovoVlipTab", "Tutorial_Registra",
                               {entry.x - 250, entryBottom - 190}, {620, 170},
                               {entry.x, entryBottom - 60}, false);

  const Vector2 clap = CentreOf(clapperBoard), clapSize = SizeOf(clapperBoard);
  const float clapBottom = clap.y - clapSize.y / 2;
  tabs.inRegistrazione =
      &MakeHintTab(c, "InRegistrazioneTabTutorial", "Tutorial_InRegistrazione",
                   {clap.x, clapBottom - 150}, {800, 150}, {clap.x, clapBottom - 40}, false);

  Vector2 close{0, -600}, closeSize{400, 140};
  if (resultClose) {
    close = CentreOf(*resultClose);
    closeSize = SizeOf(*resultClose);
  }
  // Below the close control: above it sit the result's numbers and the doubling control.
  const float closeBottom = close.y - closeSize.y / 2;
  constexpr Vector2 kCard{900, 120};
  const float edge = kCanvasWidth / 2 - kCard.x / 2 - 10;
  const float cardX = std::max(-edge, std::min(edge, close.x));
  tabs.reward = &MakeHintTab(c, "RewardTutorialTab", "Tutorial_Risultato",
                             {cardX, closeBottom - 150}, kCard, {close.x, closeBottom - 40}, false);
  return tabs;
}

}  // namespace vz::scenes
