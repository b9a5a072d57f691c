// What a simulated player knows and decides: the economy as the shipped assets hold it (the
// figures a player learns from the tab and the category sheets), and each policy's next move.
// No engine here, so the decisions are tested on their own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sim/series.h"

namespace vz::sim {

enum class Policy { Greedy, Saver, Casual };
const char* PolicyName(Policy);

// A rewarded or forced advertisement takes this long to watch: play and calendar time both.
inline constexpr double kAdSeconds = 30;
// Between two vlips a player opens the list, picks, and collects the result (with its delay).
inline constexpr double kVlipOverheadSeconds = 3.5;
// Every fourth closed result shows a forced advertisement.
inline constexpr int kVlipsPerInterstitial = 4;
// Passive income pays room x smartphone level coins about every 10 s.
inline constexpr double kPassivePeriodSeconds = 10.03;

struct GameData {
  std::array<int32_t, kTrackCount> basePrice{};
  std::array<int64_t, kRoomCount + 1> roomPrice{};  // by room, 0 for room 1
  // Per room (index 0 = room 1) and category: the middle of the coin range, and the timer base.
  std::array<std::array<double, kCategoryCount>, kRoomCount> meanCoins{};
  std::array<std::array<double, kCategoryCount>, kRoomCount> timerBase{};

  // Reads the shipped assets; false with `error` naming the asset and what is wrong.
  bool Load(std::string* error);
};

struct PlayerView {
  int room = 1;
  int64_t coins = 0;
  std::array<int32_t, kTrackCount> levels{};  // smartphone, internet, Intrattenimento ... Cucina
};

class Planner {
 public:
  Planner(const GameData& data, Policy policy, bool ads)
      : data_(data), policy_(policy), ads_(ads) {}

  // Whether the category can be recorded now: its room offers it and it is unlocked.
  bool Recordable(const PlayerView&, int category) const;
  // Seconds a vlip of the category takes from tap to collected, and the coins it brings on
  // average (before any doubling).
  double VlipSeconds(const PlayerView&, int category) const;
  double VlipCoins(const PlayerView&, int category) const;
  // Coins a second while recording the category without a break, forced advertisements and
  // (when the player watches them) doubling advertisements included.
  double VlipRate(const PlayerView&, int category) const;
  // The category a player records next: the best rate; for a vlip left recording while the
  // player is away, the most coins. -1 when none can be recorded.
  int BestCategory(const PlayerView&, bool leaving = false) const;
  double PassiveRate(const PlayerView&) const;
  double IncomeRate(const PlayerView&) const;  // best vlip rate + passive

  // The price of the track's next level as the tab asks it; -1 when it cannot be bought.
  int64_t Price(const PlayerView&, int track) const;
  int64_t RoomPrice(int room) const;  // 0 outside 2..8

  struct Choice {
    enum class Kind { None, Room, Track } kind = Kind::None;
    int index = 0;  // the room, or the track
    int64_t price = 0;
  };
  // The purchase the policy makes now with the coins in hand; None to keep saving. Every
  // policy takes the cheapest level that repays within its horizon (the next room, or in the
  // top room the play left) or that is small change next to the coins in hand (SmallChange).
  Choice Next(const PlayerView&, double playSecondsLeft) const;
  // Whether to double a result of `coins` with an advertisement rather than record on.
  bool WatchDoubling(const PlayerView&, double coins) const;

  // Seconds of income a level (or a run of levels) of `track` needs to pay for itself; +inf
  // when it adds nothing or cannot be bought.
  double Payback(const PlayerView&, int track) const;

 private:
  double Horizon(const PlayerView&, double playSecondsLeft) const;
  // Whether `price` for the next level of `track` is a small part of the coins in hand and the
  // level raises the income at once.
  bool SmallChange(const PlayerView&, int track, int64_t price) const;

  double PaybackFresh(const PlayerView&, int track) const;

  const GameData& data_;
  Policy policy_;
  bool ads_;
  // A payback depends on the room and the levels alone (not the coins), and the plan asks the
  // same ones step after step while nothing is bought: the answers for the last levels asked.
  struct PaybackMemo {
    bool valid = false;
    int room = 0;
    std::array<int32_t, kTrackCount> levels{};
    std::array<bool, kTrackCount> known{};
    std::array<double, kTrackCount> value{};
  };
  mutable PaybackMemo payback_;
};

}  // namespace vz::sim
