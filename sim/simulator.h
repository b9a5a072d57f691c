// `veravoz simulate`: a fresh install played headless by a policy, through the script driver's
// taps and waits, with the fake wall clock jumping over the hours between sessions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/state/player_data.h"
#include "sim/planner.h"
#include "sim/series.h"

namespace vz::sim {

struct SimOptions {
  Policy policy = Policy::Greedy;
  int days = 14;
  double hoursPerDay = 1;
  int sessionsPerDay = 0;  // 0: the policy's own (one; casual four)
  bool ads = true;
  uint64_t seed = 1;
  int untilRoom = 0;    // stop as soon as this room is reached; 0 plays every day
  // Stop after this much play (seconds; 0: never), the plan still made for the whole run: a
  // test sees the first hours of a long run without playing all of it.
  double stopAfterPlaySeconds = 0;
  // A save the install starts from instead of a fresh one (a player already created, as an
  // imported save): a bench plays the late game without the hours of play that lead there.
  std::optional<PlayerDataClass> startFrom;
  std::string outDir;   // CSV and plots; empty writes none
  std::string dataDir;  // the install's folder; empty: a fresh temporary one, removed after
  bool progress = false;
  std::string error;  // set when the arguments are wrong; names the bad one

  int Sessions() const {
    return sessionsPerDay > 0 ? sessionsPerDay : policy == Policy::Casual ? 4 : 1;
  }
};

// `[--policy greedy|saver|casual] [--days N] [--hours-per-day H] [--sessions-per-day K]
// [--ads yes|no] [--seed N] [--until-room R] [--out DIR] [--data-dir DIR]`.
SimOptions ParseSimOptions(const std::vector<std::string>& args);

struct RoomStats {
  bool reached = false;
  double playSeconds = 0, calendarSeconds = 0;  // when it was bought (room 1: the install)
  int day = 0;                                  // calendar day of that moment, from 1
  int64_t coinsEarned = 0, coinsSpent = 0;
  int vlips = 0, upgrades = 0, ads = 0;
  // The longest play in this room without a purchase (an upgrade, an unlock or the next room):
  // from the move in, or the run's start, to the first purchase, between two, and from the last
  // one to the move out or the run's end.
  double longestStretchSeconds = 0;
};

struct RunResult {
  std::array<RoomStats, kRoomCount + 1> rooms{};  // by room; [0] unused
  double playSeconds = 0, calendarSeconds = 0;
  int days = 0;            // calendar days the run covered
  PlayerView end;          // coins, room and levels as the game held them at the last quit
  int64_t startCoins = 0;  // what the fresh install starts with
  int64_t coinsLost = 0;   // coins a scene load did not bring back (0 unless the game lost some)
  double adSeconds = 0;    // play spent watching advertisements, forced and rewarded
  Series series;
  std::array<int, kCategoryCount> recordingsStarted{};  // by category, Intrattenimento first
  // Play seconds of each one's first recording; 0: none.
  std::array<double, kCategoryCount> firstRecordingAt{};
  double wallSeconds = 0;  // how long the run took on this machine
};

// Plays the run. The platform must not be installed (the run installs and shuts down its own).
// `registerScenes` and `firstScene` are the game's, as for a script. False with `error` when
// the run could not be made or the game did not answer a tap as a player expects.
bool Simulate(const SimOptions&, const std::function<void()>& registerScenes,
              const std::string& firstScene, RunResult& result, std::string* error);

// The table: per room, then the totals, then the state at the end.
void PrintTable(const SimOptions&, const RunResult&, std::ostream& out);
// series.csv in `dir`; false with `error` naming the file and the reason.
bool WriteCsv(const RunResult&, const std::string& dir, std::string* error);

// The whole command: options, run, table, files. Exit 0 done, 1 the run failed, 2 bad options.
int RunSimulateCli(const std::vector<std::string>& args,
                   const std::function<void()>& registerScenes, const std::string& firstScene);

}  // namespace vz::sim
