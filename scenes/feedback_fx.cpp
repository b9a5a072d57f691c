// The reward feedback's objects: the counter's rolling text, flying coins and "+N", the new
// model's sparkles, the celebration's banner and the curtain of a room just bought.
#include "scenes/feedback_fx.h"

#include <string>

#include "engine/render.h"
#include "game/economy/category_objects.h"
#include "game/state/temp_var.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

using namespace ui;

// Wires a CoinCounterRoll onto the bar's own object and hands it plain pointers to the coin text,
// the icon and tempVar, so all of them must outlive the component.
void BuildCoinCounter(Transform& bar, Text& coins, GameObject& coinIcon,
                      TempVar_FromJsonClass& tempVar) {
  GameObject& holder = bar.gameObject();
  auto& roll = holder.AddComponent<CoinCounterRoll>();
  roll.tempVar = &tempVar;
  roll.coinsText = &coins;
  roll.coinIcon = &coinIcon;
  const RectTransform& crt = *coins.gameObject().GetComponent<RectTransform>();
  // Takes position, size, font size and alignment from the coins text so the two overlap exactly.
  // Alpha 0 keeps it invisible until something raises it.
  Text& rolling = MakeText(bar, "CoinsRoll", "", crt.anchoredPosition(), crt.sizeDelta,
                           coins.fontSize, Color{1, 1, 1, 0}, coins.alignment);
  rolling.wrap = false;
  roll.rollText = &rolling;
  // The flying coins and the "+N" draw over every panel but the alerts.
  GameObject& sky = MakeCanvas("CoinFlightCanvas", 9);
  Text& pop =
      MakeText(sky.transform(), "CoinsPop", "", roll.popAt, {300, 60}, 44, Color{1, 1, 1, 0});
  pop.wrap = false;
  roll.popText = &pop;
  for (int i = 0; i < CoinCounterRoll::kFlyers; ++i) {
    // Each flyer starts as gold with alpha 0, so the whole pool exists from the start without
    // showing.
    Image& coin = MakeImage(sky.transform(), "FlyingCoin" + std::to_string(i), {0, 0}, {64, 64},
                            Color{colors::kGold.r, colors::kGold.g, colors::kGold.b, 0}, "circle");
    coin.raycastTarget = false;
    roll.flyers[static_cast<size_t>(i)] = &coin;
  }
}

// TierPopIn sits on the canvas and not on the burst, so switching the burst off hides the sparkles
// and caption but leaves the component's own object active. The controller, tempVar and camera are
// kept by address and must outlive it.
void BuildTierPopIn(CategoryObjectSceneController& controller, TempVar_FromJsonClass& tempVar,
                    Camera& camera) {
  GameObject& canvas = MakeCanvas("NewModelCanvas", 1);
  auto& pop = canvas.AddComponent<TierPopIn>();
  pop.controller = &controller;
  pop.tempVar = &tempVar;
  pop.camera = &camera;
  GameObject& burst = FullNode(canvas.transform(), "NewModelBurst");
  pop.burst = &burst;
  for (size_t k = 0; k < pop.sparkles.size(); ++k) {
    // Size alternates by twos and colour by threes, so the mix repeats every six: sparkle 0 is 60
    // and primary, 1 is 40 and gold, 2 is 60 and gold, 3 is 40 and primary.
    Text& s = MakeText(burst.transform(), "Sparkle" + std::to_string(k), "\u2726", {0, 0}, {80, 80},
                       k % 2 == 0 ? 60 : 40, k % 3 == 0 ? colors::kPrimary : colors::kGold);
    pop.sparkles[k] = &s.gameObject();
  }
  Text& caption =
      MakeText(burst.transform(), "NewModelText", "", {0, 0}, {600, 80}, 50, colors::kGold);
  caption.wrap = false;
  pop.caption = &caption;
  burst.SetActive(false);
}

void BuildCelebration(int roomLevel, TempVar_FromJsonClass& tempVar) {
  (void)tempVar;
  GameObject& canvas = MakeCanvas("CelebrationCanvas", 8);
  auto& c = canvas.AddComponent<Celebration>();
  Celebration::SetInstance(c);
  GameObject& banner = Node(canvas.transform(), "CelebrationBanner", {0, 250}, {900, 300});
  // Set on the group because the star and text children do not clear raycastTarget themselves;
  // without it the banner could swallow taps meant for the screen below.
  banner.AddComponent<CanvasGroup>().blocksRaycasts = false;
  Image& back = banner.AddComponent<Image>();
  back.sprite = "rounded";
  back.color = Color{0.10f, 0.08f, 0.22f, 0.92f};
  back.raycastTarget = false;
  for (size_t i = 0; i < c.stars.size(); ++i) {
    Text& star =
        MakeText(banner.transform(), "Star" + std::to_string(i), "\u2605", {0, 0}, {90, 90},
                 i % 2 == 0 ? 64 : 44, i % 3 == 0 ? colors::kPrimary : colors::kGold);
    c.stars[i] = &star.gameObject();
  }
  Text& title =
      MakeText(banner.transform(), "CelebrationTitle", "", {0, 55}, {860, 100}, 64, colors::kGold);
  title.wrap = false;
  Text& line =
      MakeText(banner.transform(), "CelebrationLine", "", {0, -55}, {860, 90}, 40, colors::kPaper);
  line.wrap = false;
  c.banner = &banner;
  c.title = &title;
  c.line = &line;
  // Hidden only after its children are built and stored; the Celebration on the canvas keeps the
  // pointer it needs to show it again.
  banner.SetActive(false);

  // The curtain and its RoomArrival are made only when this call returns true for the room;
  // otherwise the canvas holds just the banner.
  if (TakeRoomArrival(roomLevel)) {
    auto& arrival = canvas.AddComponent<RoomArrival>();
    arrival.room = roomLevel;
    Image& curtain = FullImage(canvas.transform(), "RevealCurtain", colors::kNight);
    curtain.raycastTarget = false;
    // The curtain is created after the banner, so it must move to the front of the child list to
    // be drawn beneath it.
    curtain.gameObject().transform().SetAsFirstSibling();
    arrival.curtain = &curtain;
  }
}

}  // namespace vz::scenes
