// The room-unlock panel (eight rooms, `UnlockRoomScript`) and the insufficient-coins panel with
// its extra-coins offer (`ScriptGeneraCoinsExtra`, `MoneteExtraAdReward`), from the ui kit.
#include <string>

#include "game/catalog/catalog.h"
#include "game/economy/room_unlocking.h"
#include "game/flow/amount_format.h"
#include "game/income/extra_coins.h"
#include "game/shell/panel_behaviours.h"
#include "game/state/temp_var.h"
#include "scenes/feedback_fx.h"
#include "scenes/goal_panel.h"
#include "scenes/ui_kit.h"
#include "scenes/upgrade_panels.h"

namespace vz::scenes {

using namespace ui;

namespace {

// Positions below are measured from the box centre, so half of this height is the top edge: the
// title sits at 750 - 70 = 680 and the subtitle at 750 - 160 = 590.
constexpr Vector2 kRoomBox{1000, 1500};
constexpr float kRoomRowHeight = 146, kRoomRowGap = 10;
// One gap more than there are rows, so the first and last rows keep the same margin. Eight rooms
// give 8 * (146 + 10) + 10 = 1258.
constexpr Vector2 kRoomList{960, kRoomCount*(kRoomRowHeight + kRoomRowGap) + kRoomRowGap};

// What each room brings, under its name: its own news, or the category it opens.
Phrase RoomNews(int room) {
  // Rooms count from 1 and the catalogue from 0. `room` must be at least 1, since 0 would turn
  // into a huge index after the cast.
  const catalog::Room& r = catalog::kRooms[static_cast<size_t>(room - 1)];
  if (!r.ownNewsKey.empty()) return Phrase(r.ownNewsKey);
  return Phrase("NuovaCategoria") + Phrase(catalog::RoomNewsKey(room));
}

// Gives a modal its slide, its back-key closing and its cross. `box` must be the size the modal
// was made with, because the cross is placed from it: for 1000 x 1500 it is centred at {420, 670},
// 25 inside both edges. The animation is returned so that another button can close the panel with
// the same slide.
Open_Panel_Anim& SlideIn(const Modal& m, Vector2 box) {
  auto& motion = m.panel->AddComponent<Open_Panel_Anim>();
  motion.box = m.box;
  motion.backgroud = m.backdrop;
  // BuildExitQuestion searches its scene for this component to learn which panels take the back
  // key from the exit question.
  m.panel->AddComponent<Back_Gesture_Close_Panel>().panel = m.panel;
  MakeButton(m.box->transform(), "CloseButton", "\u2715", {box.x / 2 - 80, box.y / 2 - 80},
             {110, 110}, colors::kMuted, [mo = Ref<Open_Panel_Anim>(&motion)] {
               // The listener holds a Ref and tests it, so a press does nothing once the animation
               // is gone.
               if (mo) mo->ClosePanel();
             });
  return motion;
}

}  // namespace

RoomUnlockParts BuildRoomUnlockPanel(Transform& canvas, const EconomyRefs& refs) {
  RoomUnlockParts parts;
  Modal m = MakeEconomyModal(canvas, "RoomUnlockPanel", kRoomBox);
  parts.panel = m.panel;
  Transform& box = m.box->transform();
  SlideIn(m, kRoomBox);
  MakeText(box, "TitleText", Phrase("Stanze_Titolo"), {-40, kRoomBox.y / 2 - 70}, {700, 80}, 56);
  MakeText(box, "SubtitleText", Phrase("Stanze_Sottotitolo"), {-60, kRoomBox.y / 2 - 160},
           {720, 90}, 28, colors::kMuted);

  // The centre is worked out from the bottom up: -750 + 20 + 629 = -101. The list then ends 20
  // above the box's lower edge and its top, at 528, stays just under the subtitle. Taller rows or
  // more rooms push it up into the subtitle.
  ScrollList list = MakeScrollList(box, "RoomScroll", {0, -kRoomBox.y / 2 + 20 + kRoomList.y / 2},
                                   kRoomList, kRoomList.y, Color{0.93f, 0.92f, 0.98f, 1});

  // Added before the rows, because each row's listener refers to it and each row stores its button
  // and caption in it.
  auto& script = m.panel->AddComponent<UnlockRoomScript>();
  script.tempVar = refs.tempVar;
  script.loadSaveSystem = refs.saveSystem;
  script.mostraImporti = refs.formatter;
  script.roomPricesJson = LoadRoomPricesAsset();
  parts.script = &script;

  for (int room = 1; room <= kRoomCount; ++room) {
    const std::string n = std::to_string(room);
    // The row's centre, measured from the top of the list: 83 for room 1, 239 for room 2 and 1175
    // for room 8, whose lower edge at 1248 leaves the last gap of 10.
    const float top = kRoomRowGap + kRoomRowHeight / 2 +
                      static_cast<float>(room - 1) * (kRoomRowHeight + kRoomRowGap);
    GameObject& row = RowAt(*list.content, "Room" + n + "Row", top, {930, kRoomRowHeight});
    Transform& r = row.transform();
    Image& card = row.AddComponent<Image>();
    card.sprite = "rounded";
    card.color = colors::kPaper;
    card.raycastTarget = false;
    MakeIconBadge(r, "Room" + n + "Badge", n, {-392, 0}, 104, colors::kSecondary);
    MakeText(r, "Room" + n + "Name", Phrase("Stanza") + " " + n, {-116, 26}, {400, 56}, 40,
             colors::kInk, Text::Left)
        .wrap = false;
    MakeText(r, "Room" + n + "News", RoomNews(room), {-116, -30}, {400, 46}, 26, colors::kMuted,
             Text::Left)
        .wrap = false;
    // Starts with no caption, no listener and no response to presses; the script receives the
    // button and its caption at the end of the loop.
    Button& button =
        MakeButton(r, "Room" + n + "UnlockBTN", "", {300, 0}, {300, 110}, colors::kPrimary, {}, 34);
    button.interactable = false;
    Text* caption = button.gameObject().GetComponentInChildren<Text>();
    caption->gameObject().SetName("Room" + n + "UnlockBtnText");
    caption->wrap = false;
    // Room 1 has no purchase. Prices and purchase methods therefore start at room 2, index room -
    // 2, while the button arrays cover every room at index room - 1: room 2 is price 0 but button
    // 1.
    if (room >= 2)
      button.AddListener([s = Ref<UnlockRoomScript>(&script), room] {
        if (!s) return;
        // Noted before the purchase runs, so that whatever the purchase sets off already finds the
        // price that was tried.
        NoteAttemptedPrice(static_cast<int64_t>(s->roomPrice[static_cast<size_t>(room - 2)]));
        (s.Get()->*kRoomPurchaseOf[static_cast<size_t>(room - 2)])();
        // The purchase method returns nothing that is used here; a move state other than None is
        // what marks the attempt as a purchase.
        if (s->moveState() != MoveState::None) NoteRoomPurchase(room);
      });
    SetPressSound(button, {});
    script.roomUnlockBTN[static_cast<size_t>(room - 1)] = &button;
    script.roomUnlockBtnText[static_cast<size_t>(room - 1)] = caption;
  }
  auto& afford = m.panel->AddComponent<AffordabilityLook>();
  afford.tempVar = refs.tempVar;
  afford.rooms = &script;
  m.panel->SetActive(false);
  return parts;
}

// Builds the panel hidden, with two buttons on one spot: watching the video and the final OK. Both
// objects go to the offer script, along with the texts and the close control, so it can change the
// panel from offer to result.
InsufficientCoinsParts BuildInsufficientCoinsPanel(Transform& canvas, const EconomyRefs& refs) {
  constexpr Vector2 kBox{880, 1120};
  InsufficientCoinsParts parts;
  // The advertisement lives beside the panel, so it loads before the panel first opens.
  GameObject& ads = GameObject::Create("MoneteExtraAds", &canvas);
  auto& ad = ads.AddComponent<MoneteExtraAdReward>();
  parts.ad = &ad;

  Modal m = MakeEconomyModal(canvas, "MoneteInsufficientiPanel", kBox);
  parts.panel = m.panel;
  Transform& box = m.box->transform();
  Open_Panel_Anim& motion = SlideIn(m, kBox);
  // The name must match the one SlideIn gives the cross, as the result of Find is used without a
  // test. After the renaming below, the old name no longer finds it.
  GameObject& close = box.Find("CloseButton")->gameObject();
  close.SetName("ClosePanelButton");

  Text& title = MakeText(box, "TitleText", "", {0, 430}, {700, 80}, 50);
  title.wrap = false;
  Image& coin = MakeImage(box, "CoinPile", {0, 250}, {220, 220}, colors::kGold, "circle");
  coin.raycastTarget = false;
  MakeText(coin.transform(), "Mark", "$", {0, 0}, {220, 220}, 140, Color{0.55f, 0.38f, 0.05f, 1});
  Text& body = MakeText(box, "BodyText", "", {0, 40}, {780, 160}, 36, colors::kMuted);
  // Background and amount text both hang from this node, so the offer script can show or hide them
  // together through one object.
  GameObject& amountLine = Node(box, "MoneteDaRicevereTextGameObj", {0, -110}, {780, 80});
  Image& amountBack = amountLine.AddComponent<Image>();
  amountBack.sprite = "rounded";
  amountBack.color = Color{1.0f, 0.95f, 0.78f, 1};
  amountBack.raycastTarget = false;
  Text& amount = MakeText(amountLine.transform(), "MoneteValueText", "", {0, 0}, {740, 80}, 44,
                          Color{0.55f, 0.38f, 0.05f, 1});
  amount.wrap = false;
  Text& missing =
      MakeText(box, "MoneteMancantiText", "", {0, -195}, {780, 56}, 34, colors::kPrimary);
  missing.wrap = false;
  auto& missingLine = m.panel->AddComponent<MissingCoinsLine>();
  missingLine.tempVar = refs.tempVar;
  missingLine.line = &missing;

  Button& watch = MakeButton(
      box, "GuardaVideoButton", "\u25B6 " + Phrase("GuardaVideo"), {0, -300}, {640, 140},
      colors::kPrimary,
      [a = Ref<MoneteExtraAdReward>(&ad)] {
        if (a) a->ShowRewardVideoExtraCoins();
      },
      46);
  // Same place and size as the video button, so only one of the two may be active at a time; this
  // one is switched off below. It closes through the animation SlideIn returned, just like the
  // cross.
  Button& okay = MakeButton(
      box, "OkayButton", Phrase("Fatto"), {0, -300}, {640, 140}, colors::kSecondary,
      [mo = Ref<Open_Panel_Anim>(&motion)] {
        if (mo) mo->ClosePanel();
      },
      46);

  auto& offer = m.panel->AddComponent<ScriptGeneraCoinsExtra>();
  offer.tempVar = refs.tempVar;
  offer.loadSaveSystem = refs.saveSystem;
  offer.moneteExtraClass = &ad;
  offer.guardaVideoButton = &watch.gameObject();
  offer.moneteDaRicevereTextGameObj = &amountLine;
  offer.okayButton = &okay.gameObject();
  offer.closePanelButton = &close;
  offer.titleText = &title;
  offer.bodyText = &body;
  offer.moneteValueText = &amount;
  parts.offer = &offer;
  okay.gameObject().SetActive(false);
  m.panel->SetActive(false);
  return parts;
}

}  // namespace vz::scenes
