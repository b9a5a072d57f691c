// How much faster than the calendar the balance simulator plays: two weeks of the greedy
// policy at an hour a day, from a fresh install each iteration. Counter: ratio (calendar time
// covered / wall time taken; goal >= 250,000) and play_ratio (play time / wall time).
#include <benchmark/benchmark.h>

#include "scenes/registry.h"
#include "sim/simulator.h"

namespace {

// One simulated run of O; false (and the bench skipped with the reason) when it fails.
bool RunOnce(const vz::sim::SimOptions& o, benchmark::State& state, vz::sim::RunResult& result) {
  std::string error;
  if (vz::sim::Simulate(o, vz::scenes::RegisterGameScenes, vz::scenes::FirstScene(), result,
                        &error))
    return true;
  state.SkipWithError(error.c_str());
  return false;
}

void BM_SimulateTwoWeeks(benchmark::State& state) {
  vz::sim::SimOptions o;
  o.days = 14;
  o.progress = false;
  double calendar = 0, play = 0, wall = 0;
  for (auto _ : state) {
    vz::sim::RunResult result;
    if (!RunOnce(o, state, result)) return;
    calendar += result.calendarSeconds;
    play += result.playSeconds;
    wall += result.wallSeconds;
  }
  state.counters["ratio"] = wall > 0 ? calendar / wall : 0;
  state.counters["play_ratio"] = wall > 0 ? play / wall : 0;
}
BENCHMARK(BM_SimulateTwoWeeks)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

// What an hour of play costs early and late: a week at an hour a day (7 h) and sixty days at
// three hours a day (180 h, the later rooms with their many pieces). The cost per hour should
// not grow with the length of the run. Counter: wall_s_per_play_hour.
void BM_SimulateCostPerHour(benchmark::State& state) {
  vz::sim::SimOptions o;
  const bool longRun = state.range(0) == 180;
  o.days = longRun ? 60 : 7;
  o.hoursPerDay = longRun ? 3 : 1;
  o.progress = false;
  double play = 0, wall = 0;
  for (auto _ : state) {
    vz::sim::RunResult result;
    if (!RunOnce(o, state, result)) return;
    play += result.playSeconds;
    wall += result.wallSeconds;
  }
  state.counters["play_hours"] = play / 3600 / static_cast<double>(state.iterations());
  state.counters["wall_s_per_play_hour"] = play > 0 ? wall / (play / 3600) : 0;
}
BENCHMARK(BM_SimulateCostPerHour)->Arg(7)->Arg(180)->Unit(benchmark::kSecond)->Iterations(1);

// The late game alone: the last room with the internet at its top level (recordings take no
// time) and the coins at their ceiling, where a long run spends most of its hours and the
// greedy player records vlip after vlip. It starts from such a save instead of playing the
// hundred hours that lead there. Counters: wall_s_per_play_hour and vlips_per_play_hour.
void BM_SimulateLateGameHour(benchmark::State& state) {
  vz::sim::SimOptions o;
  o.days = 1;
  o.hoursPerDay = 1;
  o.progress = false;
  vz::PlayerDataClass late;
  late.alreadyPlayed = 1;
  late.nickname = "Vlipper";
  late.coins = 2147483647;
  late.roomLevel = 8;
  // The levels a sixty-day run at three hours a day ends with.
  late.smartphoneLevel = 85;
  late.internetLevel = 100;
  late.entertainmentLevel = 47;
  late.voiceOver = 43;
  late.challengeLevel = 77;
  late.danceLevel = 70;
  late.gamingLevel = 62;
  late.fitnessLevel = 68;
  late.kitchenLevel = 81;
  o.startFrom = late;
  double play = 0, wall = 0, vlips = 0;
  for (auto _ : state) {
    vz::sim::RunResult result;
    if (!RunOnce(o, state, result)) return;
    play += result.playSeconds;
    wall += result.wallSeconds;
    for (const vz::sim::RoomStats& r : result.rooms) vlips += r.vlips;
  }
  state.counters["wall_s_per_play_hour"] = play > 0 ? wall / (play / 3600) : 0;
  state.counters["vlips_per_play_hour"] = play > 0 ? vlips / (play / 3600) : 0;
}
BENCHMARK(BM_SimulateLateGameHour)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
