// The goal card under the room's title: its objects, and the prices it reads.
#include "scenes/goal_panel.h"

#include <string>

#include "engine/log.h"
#include "game/state/temp_var.h"
#include "platform/json.h"
#include "scenes/ui_kit.h"

namespace vz::scenes {

using namespace ui;

// Lays out the goal card on the room canvas, then attaches the NextGoalCard component and hands it
// the title, price and bar it works on. Both texts start empty and the bar runs from 0 to 1, so
// its value is a fraction. Two price assets are parsed once, here, and the component gets the
// first entry of each. If one can't be read, a warning is logged and the card is still built and
// returned.
NextGoalCard& BuildNextGoalCard(Transform& c, TempVar_FromJsonClass& tempVar) {
  Image& card =
      MakeImage(c, "NextGoalCard", {-175, 575}, {680, 112}, Color{1, 1, 1, 0.86f}, "rounded");
  card.raycastTarget = false;
  PinToTop(card.gameObject());  // under the room badge
  Transform& t = card.transform();
  MakeIconBadge(t, "GoalIcon", "\u2691", {-285, 0}, 84, colors::kPrimary);
  Text& title = MakeText(t, "GoalTitle", "", {40, 24}, {540, 48}, 32, colors::kInk, Text::Left);
  title.wrap = false;
  Slider& bar = MakeBar(t, "GoalBar", {-40, -24}, {380, 24}, 0, 1);
  bar.interactable = false;
  bar.gameObject().GetComponent<Image>()->color = colors::kGold;
  Image& coin = MakeImage(t, "GoalCoin", {182, -24}, {40, 40}, colors::kGold, "circle");
  coin.raycastTarget = false;
  MakeText(coin.transform(), "Mark", "$", {0, 0}, {40, 40}, 26, Color{0.55f, 0.38f, 0.05f, 1});
  Text& price = MakeText(t, "GoalPrice", "", {272, -24}, {130, 44}, 30, colors::kInk, Text::Left);
  price.wrap = false;

  auto& goal = card.gameObject().AddComponent<NextGoalCard>();
  goal.tempVar = &tempVar;
  goal.title = &title;
  goal.price = &price;
  goal.bar = &bar;
  RoomPricesList rooms;
  std::string error;
  if (ParseRoomPrices(LoadRoomPricesAsset(), rooms, &error))
    goal.roomPrices = rooms.roomPrices.front();
  else
    Debug::LogWarning("goal card: no room prices (" + error + ")");
  PriceBaseList prices;
  // The empty check must come before front(), which is undefined on an empty container. An asset
  // that parses but lists no prices takes the warning path too.
  if (Json::ParseOverwrite(LoadUpgradePricesAsset(), prices, &error) && !prices.pricesBase.empty())
    goal.basePrices = prices.pricesBase.front();
  else
    Debug::LogWarning("goal card: no upgrade prices");
  return goal;
}

}  // namespace vz::scenes
