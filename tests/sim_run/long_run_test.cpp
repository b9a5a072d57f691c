// A simulated player who plays long enough to reach the last room records its last category
// too: the kitchen's entry lies below the fold of the category list and must be scrolled to.
#include <gtest/gtest.h>

#include "scenes/registry.h"
#include "sim/simulator.h"

namespace vz::sim {
namespace {

TEST(LongRun, TheGreedyPlayerScrollsToTheKitchenAndRecordsIt) {
#if defined(__SANITIZE_ADDRESS__)
  // Some twenty times slower there (over four minutes), and once, in a fully loaded suite,
  // the run took another way in room 6 that neither the release build nor the same sanitizer
  // build run alone takes: the release build keeps this run.
  GTEST_SKIP() << "a 38-hour run is played by the release build";
#endif
  SimOptions o;
  o.policy = Policy::Greedy;
  // Sixty days at three hours a day, as planned; the first 38 hours of it are played (the
  // shipped data makes the kitchen the best choice after some 35).
  o.days = 60;
  o.hoursPerDay = 3;
  o.stopAfterPlaySeconds = 38 * 3600.0;
  RunResult result;
  std::string error;
  ASSERT_TRUE(Simulate(o, scenes::RegisterGameScenes, scenes::FirstScene(), result, &error))
      << error;
  ASSERT_TRUE(result.rooms[8].reached) << "the run never reached room 8";
  EXPECT_GT(result.rooms[8].vlips, 0);
  const int kitchen = kCategoryCount - 1, fitness = kCategoryCount - 2;
  EXPECT_GT(result.recordingsStarted[static_cast<size_t>(fitness)], 0);
  EXPECT_GT(result.recordingsStarted[static_cast<size_t>(kitchen)], 0)
      << "no kitchen vlip in " << result.playSeconds / 3600 << " h of play";
  EXPECT_GE(result.playSeconds, o.stopAfterPlaySeconds);
  EXPECT_LT(result.playSeconds, o.stopAfterPlaySeconds + 3600);
  int total = 0;
  for (int n : result.recordingsStarted) total += n;
  // Every vlip the table counts was started by the player (one may still be recording at the
  // end, and a vlip recorded while the game was closed is counted when it comes back).
  int vlips = 0;
  for (int r = 1; r <= kRoomCount; ++r) vlips += result.rooms[static_cast<size_t>(r)].vlips;
  EXPECT_GE(total, vlips);
  EXPECT_LE(total, vlips + 1);
}

}  // namespace
}  // namespace vz::sim
