// A goal always in sight: the room's next goal with its price and a bar toward it, prices the
// player cannot pay yet shown dimmed, the coins an insufficient-coins panel is missing, and
// what the next level of each upgrade brings. Read-only views of the session state; prices come
// from the same functions the purchases use, so what is shown is what will be charged.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "game/economy/room_unlocking.h"
#include "game/economy/upgrade_prices.h"

namespace vz {
class TempVar_FromJsonClass;
class UpgradeCostScript;
class UnlockRoomScript;

struct NextGoal {
  enum class Kind { None, Room, Category, Tier };
  Kind kind = Kind::None;
  int room = 0;       // Room: the room to buy
  int track = -1;     // Category: the lockable track to unlock; Tier: the upgrade track
  int32_t level = 0;  // Tier: the level that brings the next model
  int64_t price = 0;  // coins it costs from where the player stands
};

// The next room's price, or the cheapest category unlock when that is cheaper; in the top room
// the cheapest of a category unlock and the levels up to any equipment's next model.
NextGoal ComputeNextGoal(const TempVar_FromJsonClass& state, const RoomPrices& rooms,
                         const PriceBase& prices);
// The price of `track`'s next level at `level` in `room`, as the upgrade tab charges it.
int64_t LevelPrice(int track, int32_t level, int32_t room, const PriceBase& prices);
// Coins over price, 0..1 (1 for a goal that costs nothing).
float GoalProgress(int32_t coins, int64_t price);

// The goal card under the room's title.
// Project addition: The room's next goal with its price and a bar toward it.
class NextGoalCard : public Component {
 public:
  VZ_COMPONENT(NextGoalCard)
  Ref<TempVar_FromJsonClass> tempVar;
  Ref<Text> title;
  Ref<Text> price;
  Ref<Slider> bar;
  RoomPrices roomPrices;
  PriceBase basePrices;

  void LateUpdate() override;
  const NextGoal& goal() const { return goal_; }

 private:
  bool Changed();
  NextGoal goal_;
  bool init_ = false;
  std::array<int32_t, kTrackCount> levels_{};
  int32_t room_ = 0;
  uint64_t language_ = 0;
};

// Prices the player cannot pay yet, dimmed in the upgrade tab and the room list.
// Project addition: Prices the player cannot pay yet are dimmed.
class AffordabilityLook : public Component {
 public:
  VZ_COMPONENT(AffordabilityLook)
  Ref<TempVar_FromJsonClass> tempVar;
  Ref<UpgradeCostScript> cost;
  Ref<UnlockRoomScript> rooms;

  void LateUpdate() override;

 private:
  struct Look {
    Ref<Image> image;
    Color normal{};
    int state = -1;  // -1 not yet seen, 0 affordable, 1 not
  };
  void Apply(Look& look, Image* image, Text* priceText, bool affordable, Color textColor);
  std::array<Look, kTrackCount> upgrade_{};
  std::array<Look, kLockableCount> unlock_{};
  std::array<Look, kRoomCount> room_{};
};

// The price of what the latest purchase control asked for, so the insufficient-coins panel can
// say how many coins are missing.
void NoteAttemptedPrice(int64_t price);

// On the insufficient-coins panel: "N coins missing" when it opens.
// Project addition: The insufficient-coins panel says how many coins are missing.
class MissingCoinsLine : public Component {
 public:
  VZ_COMPONENT(MissingCoinsLine)
  Ref<TempVar_FromJsonClass> tempVar;
  Ref<Text> line;
  void OnEnable() override;
};

// What the next level of `track` brings in `room` ("+2% coins", "recording 1% faster",
// "+N coins every 10 s"), and for equipment the level of its next model (empty at the top).
// `row`: the short forms the upgrade tab's rows have room for.
std::string NextLevelGain(int track, int32_t room, bool row = false);
std::string NextModelAt(int track, int32_t level, bool row = false);

// On the upgrade tab and on each information panel: the next level's texts, redone when a
// level, the room or the display language changes.
// Project addition: What each upgrade's next level brings, redone when levels or language change.
class NextLevelTexts : public Component {
 public:
  VZ_COMPONENT(NextLevelTexts)
  Ref<TempVar_FromJsonClass> tempVar;
  std::array<Ref<Text>, kTrackCount> gain;  // one per track; unset ones are skipped
  std::array<Ref<Text>, kTrackCount> model;
  bool shortForms = false;  // the tab's rows

  void OnEnable() override { Refresh(); }
  void LateUpdate() override;

 private:
  void Refresh();
  std::array<int32_t, kTrackCount> levels_{};
  int32_t room_ = 0;
  uint64_t language_ = 0;
};

}  // namespace vz
