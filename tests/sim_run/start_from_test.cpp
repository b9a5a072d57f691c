// A run that starts from a given save plays on from it: the room, the levels and the coins it
// holds, with no player creation first.
#include <gtest/gtest.h>

#include "scenes/registry.h"
#include "sim/simulator.h"

namespace vz::sim {
namespace {

PlayerDataClass LateSave() {
  PlayerDataClass s;
  s.alreadyPlayed = 1;
  s.nickname = "Vlipper";
  s.coins = 2147483647;
  s.roomLevel = 8;
  s.smartphoneLevel = 85;
  s.internetLevel = 100;  // recordings take no time
  s.entertainmentLevel = 47;
  s.voiceOver = 43;
  s.challengeLevel = 77;
  s.danceLevel = 70;
  s.gamingLevel = 62;
  s.fitnessLevel = 68;
  s.kitchenLevel = 81;
  return s;
}

TEST(StartFrom, ALateSaveIsPlayedOnInItsOwnRoom) {
  SimOptions o;
  o.days = 1;
  o.hoursPerDay = 1;
  o.stopAfterPlaySeconds = 300;
  o.startFrom = LateSave();
  RunResult result;
  std::string error;
  ASSERT_TRUE(Simulate(o, scenes::RegisterGameScenes, scenes::FirstScene(), result, &error))
      << error;
  EXPECT_EQ(result.end.room, 8);
  EXPECT_EQ(result.end.levels[1], 100);
  EXPECT_EQ(result.startCoins, 2147483647);
  EXPECT_TRUE(result.rooms[8].reached);
  // Five minutes of instant recordings: far more vlips than a fresh install makes in that time.
  EXPECT_GT(result.rooms[8].vlips, 50);
  for (int r = 2; r < 8; ++r) EXPECT_EQ(result.rooms[static_cast<size_t>(r)].vlips, 0) << r;
}

TEST(StartFrom, WithoutOneTheRunStartsAFreshInstall) {
  SimOptions o;
  o.days = 1;
  o.hoursPerDay = 1;
  o.stopAfterPlaySeconds = 120;
  RunResult result;
  std::string error;
  ASSERT_TRUE(Simulate(o, scenes::RegisterGameScenes, scenes::FirstScene(), result, &error))
      << error;
  EXPECT_EQ(result.end.room, 1);
  EXPECT_LT(result.startCoins, 1000);
}

}  // namespace
}  // namespace vz::sim
