// Assembly of the income parts: the persistent offline time object, and per room the ticker,
// the floating text and the offline panel, every reference wired here.
#include "scenes/idle_income.h"

#include "engine/object.h"
#include "engine/ui.h"
#include "game/income/offline_earnings.h"
#include "game/income/passive_income.h"
#include "game/services/notification_system.h"
#include "game/shell/panel_behaviours.h"
#include "game/state/save_system.h"
#include "game/state/temp_var.h"
#include "scenes/flow_scenes.h"
#include "scenes/feedback_fx.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

using namespace ui;

namespace {

// Builds the income objects and connects them by pointer. One function makes the offline time
// object; the other makes a room's ticker, which is given the floating text, and then the offline
// panel, whose earnings component is given the four amount texts, the buttons and the close timer.
// The earnings and doubling components point at each other, so that link is completed only once
// both exist. The panel is switched off at the end, and the main parts go back to the caller in
// RoomIncomeParts.
constexpr Vector2 kOfflineBox{940, 1120};
// The floating text's home: the right half, just under the top bar (the badge "RoomTitle" is
// centred and 360 wide, so its right edge is at x 180).
constexpr Vector2 kFloatingTextPos{340, 595};
// Centred on x 340, a width of 300 spans x 190 to 490: 10 clear of the badge's edge at 180, and
// inside the canvas's right edge at 540.
constexpr Vector2 kFloatingTextSize{300, 80};

// Builds one amount card and returns its value text, the one part the caller has to wire. `name`
// goes into each object's name: "Views" gives "OfflineViewsCard" but "ViewsOfflineText", with the
// word order swapped for the value.
Text& AmountCard(Transform& box, const std::string& name, const std::string& glyph, Color iconColor,
                 const Phrase& caption, Vector2 pos) {
  GameObject& card = MakeImage(box, "Offline" + name + "Card", pos, {420, 150},
                               Color{0.93f, 0.92f, 0.99f, 1}, "rounded")
                         .gameObject();
  Transform& c = card.transform();
  MakeIconBadge(c, "Offline" + name + "Icon", glyph, {-145, 0}, 100, iconColor);
  Text& label = MakeText(c, "Offline" + name + "Label", caption, {60, 36}, {270, 50}, 32,
                         colors::kMuted, Text::Left);
  label.wrap = false;
  Text& value =
      MakeText(c, name + "OfflineText", "0", {62, -22}, {275, 76}, 52, colors::kInk, Text::Left);
  value.wrap = false;
  return value;
}

}  // namespace

DateTime_Offline& BuildOfflineTime() {
  GameObject& object = GameObject::Create("DateTime_Offline");
  auto& offline = object.AddComponent<DateTime_Offline>();
  object.AddComponent<NotificationSystem>();
  return offline;
}

RoomIncomeParts BuildRoomIncome(TempVar_FromJsonClass& tempVar, JSON_LoadSaveSystem& saveSystem) {
  RoomIncomeParts parts;

  // ---- passive income and its floating text
  GameObject& floatingCanvas = MakeCanvas("IncomeCanvas", kFloatingTextCanvasOrder);
  GameObject& floating =
      PinToTop(Node(floatingCanvas.transform(), "FloatingTextHolder", kFloatingTextPos,
                    kFloatingTextSize));  // under the top bar's coins
  auto& floatingText = floating.AddComponent<FloatingText_values>();
  floatingText.offset = {0, 0, 0};  // canvas units: the copies start on the holder
  Text& prefab = MakeText(floating.transform(), "FloatingText", "", {0, 0}, kFloatingTextSize, 60,
                          colors::kGold, Text::Center);
  prefab.wrap = false;
  prefab.gameObject().AddComponent<Destroy_floatingText>().offset = {0, 0, 0};
  // This text is the template for the floating copies, so it is hidden itself. Its size equals the
  // holder's and it sits at the holder's centre.
  prefab.gameObject().SetActive(false);
  floatingText.floatingTextPrefab = &prefab.gameObject();
  parts.floatingText = &floatingText;

  GameObject& tickerObject = GameObject::Create("GuadagniPassivi");
  auto& ticker = tickerObject.AddComponent<GuadagniPassivi>();
  ticker.tempVar = &tempVar;
  ticker.floatingText = &floatingText;
  parts.ticker = &ticker;

  // ---- the offline panel, on a canvas above the room's panels
  GameObject& canvas = MakeCanvas("OfflineCanvas", kOfflineCanvasOrder);
  // Placed on the canvas rather than on the panel, so switching the panel off doesn't deactivate
  // it.
  auto& doubling = canvas.AddComponent<RewardOfflineRaddoppia>();
  parts.doubling = &doubling;

  Modal modal = MakeModal(canvas.transform(), "OfflineRewardsPanel", kOfflineBox);
  GameObject& panel = *modal.panel;
  modal.box->SetName("OfflineBox");  // its controls' paths stay apart from the result panel's
  Transform& box = modal.box->transform();
  parts.offlinePanel = &panel;
  // The box's upper edge, 560 above its centre; controls are placed down from it. The bottom
  // buttons sit at 560 - 1010 = -450 and, 140 high, end at -520, which leaves 40 above the box's
  // lower edge at -560.
  const float top = kOfflineBox.y / 2;

  // Centred 20 below the edge with a size of 150, the badge sticks out 55 above the box.
  MakeIconBadge(box, "OfflineMoonIcon", "\u263E", {0, top - 20}, 150, colors::kNight,
                colors::kGold);
  MakeText(box, "OfflineTitleText", Phrase("Offline_Titolo"), {0, top - 150}, {860, 90}, 64).wrap =
      false;
  Text& lastLogin =
      MakeText(box, "LastLoginText", "", {0, top - 235}, {860, 66}, 42, colors::kSecondary);
  lastLogin.wrap = false;
  MakeText(box, "OfflineSubtitleText", Phrase("Offline_Sottotitolo"), {0, top - 320}, {860, 90}, 36,
           colors::kMuted);

  // Cards are 420 wide at x -225 and 225, which leaves a gap of 30 between them and 35 to each
  // side of the box. Rows are 170 apart for a height of 150, so 20 stays free.
  Text& views = AmountCard(box, "Views", "\u25B6", colors::kSky, Phrase("Risultato_Views"),
                           {-225, top - 470});
  Text& coins =
      AmountCard(box, "Coins", "$", colors::kGold, Phrase("Monete_Etichetta"), {225, top - 470});
  Text& likes = AmountCard(box, "Likes", "\u2665", colors::kPrimary, Phrase("Risultato_Like"),
                           {-225, top - 640});
  Text& followers = AmountCard(box, "Followers", "\u263A", colors::kSecondary,
                               Phrase("Risultato_Follower"), {225, top - 640});

  Button& rewardButton = MakeButton(box, "RewardButton", Phrase("Offline_Raddoppia"),
                                    {0, top - 830}, {860, 160}, colors::kSecondary, {}, 50);
  // Moves the caption right to make room for the icon, which covers x -397 to -293. The lookup
  // depends on MakeButton naming its caption "Text"; a rename there must be followed here.
  rewardButton.gameObject().transform().Find("Text")->localPosition.x = 50;
  MakeIconBadge(rewardButton.transform(), "OfflineAdIcon", "\u25B6", {-345, 0}, 104, colors::kPaper,
                colors::kSecondary);
  // Shares the reward button's position, so the two would overlap if shown together; the banner
  // therefore starts hidden.
  Image& doubledBanner = MakeImage(box, "OfflineDoubledBanner", {0, top - 830}, {860, 150},
                                   Color{1.0f, 0.93f, 0.7f, 1}, "rounded");
  MakeIconBadge(doubledBanner.transform(), "OfflineDoubledIcon", "\u00D72", {-345, 0}, 104,
                colors::kGold, Color{0.42f, 0.26f, 0.02f, 1});
  MakeText(doubledBanner.transform(), "OfflineDoubledText", Phrase("Offline_Raddoppiato"), {50, 0},
           {640, 120}, 50, Color{0.42f, 0.26f, 0.02f, 1})
      .wrap = false;
  doubledBanner.gameObject().SetActive(false);
  Button& closeButton = MakeButton(box, "CloseButton", Phrase("Offline_Riscuoti"), {0, top - 1010},
                                   {860, 140}, colors::kPrimary, {}, 54);
  closeButton.gameObject().SetActive(false);
  // Has the same position and size as the close button, so only one of them may show at a time.
  // Both start hidden.
  Button& fattoButton = MakeButton(box, "FattoButton", Phrase("Fatto"), {0, top - 1010}, {860, 140},
                                   Color{0.20f, 0.72f, 0.46f, 1}, {}, 54);
  fattoButton.gameObject().SetActive(false);

  // The close control shows 3 s after each opening; its timer sits on an object of its own so
  // that a doubling can stop it.
  GameObject& delay = GameObject::Create("CloseButtonDelay", &panel.transform());
  delay.AddComponent<ActiveCloseButtonAfterSeconds>().closeButton = &closeButton.gameObject();

  auto& motion = panel.AddComponent<Open_Panel_Anim>();
  motion.box = modal.box;
  motion.backgroud = modal.backdrop;

  auto& earnings = panel.AddComponent<Genera_GuadagniOffline>();
  earnings.rewardOfflineScript = &doubling;
  earnings.tempVar = &tempVar;
  earnings.loadSaveSystem = &saveSystem;
  earnings.viewsOfflineText = &views;
  earnings.coinsOfflineText = &coins;
  earnings.likesOfflineText = &likes;
  earnings.followersOfflineText = &followers;
  earnings.closeButton = &closeButton.gameObject();
  earnings.rewardButton = &rewardButton.gameObject();
  earnings.fattoButton = &fattoButton.gameObject();
  earnings.closeButtonDelay = &delay;
  parts.earnings = &earnings;
  // The other half of the mutual link; it has to wait until the earnings component has been added.
  doubling.genera_GuadagniOffline = &earnings;

  auto& back = panel.AddComponent<OfflineBackGesture>();
  back.panel = &panel;
  back.earnings = &earnings;

  auto& look = panel.AddComponent<OfflineDoubledLook>();
  look.earnings = &earnings;
  look.banner = &doubledBanner.gameObject();

  // Receives the same two collecting buttons, reward button and timer as the earnings component.
  // If one of these objects is replaced, change both sets of pointers.
  auto& reset = panel.AddComponent<RiattivaBTN_ONDisable>();
  reset.rewardButton = &rewardButton.gameObject();
  reset.fattoButton = &fattoButton.gameObject();
  reset.closeButton = &closeButton.gameObject();
  reset.closeButtonDelay = &delay;

  rewardButton.AddListener(Call(doubling, &RewardOfflineRaddoppia::ShowAdOfflineDoppieReward));
  // This button and the "Fatto" one run the same collecting method, so a change to it affects both
  // ways of closing.
  closeButton.AddListener(Call(earnings, &Genera_GuadagniOffline::RiscuotiEChiudi));
  SetPressSound(closeButton, sfx::kCollect);
  SetPressSound(fattoButton, sfx::kCollect);
  fattoButton.AddListener(Call(earnings, &Genera_GuadagniOffline::RiscuotiEChiudi));

  // Sits on the canvas so that it can still reach the panel and its last login text while the
  // panel is inactive.
  auto& link = canvas.AddComponent<OfflinePanelLink>();
  link.offlineRewardsPanel = &panel;
  link.lastLoginText = &lastLogin;

  // The caller gets the panel inactive, with its references already wired; it has to be activated
  // to show.
  panel.SetActive(false);
  return parts;
}

}  // namespace vz::scenes
