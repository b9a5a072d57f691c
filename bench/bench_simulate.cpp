// How much faster than the calendar the balance simulator plays: two weeks of the greedy
// policy at an hour a day, from a fresh install each iteration. Counter: ratio (calendar time
// covered / wall time taken; goal >= 50,000) and play_ratio (play time / wall time).
#include <benchmark/benchmark.h>

#include "scenes/registry.h"
#include "sim/simulator.h"

namespace {

void BM_SimulateTwoWeeks(benchmark::State& state) {
  vz::sim::SimOptions o;
  o.days = 14;
  o.progress = false;
  double calendar = 0, play = 0, wall = 0;
  for (auto _ : state) {
    vz::sim::RunResult result;
    std::string error;
    if (!vz::sim::Simulate(o, vz::scenes::RegisterGameScenes, vz::scenes::FirstScene(), result,
                           &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    calendar += result.calendarSeconds;
    play += result.playSeconds;
    wall += result.wallSeconds;
  }
  state.counters["ratio"] = wall > 0 ? calendar / wall : 0;
  state.counters["play_ratio"] = wall > 0 ? play / wall : 0;
}
BENCHMARK(BM_SimulateTwoWeeks)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
