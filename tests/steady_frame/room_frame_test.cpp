// A room left alone is the game's steady state, its avatar wandering among all the equipment the
// room holds at its top models and its passive income paying with a rising coin text and the
// top bar counting up to the new balance, coins flying to it: its
// frames must make no heap allocation, no disk write and no read or write system call, except
// the payout frames, which write the save once each and do nothing beyond that save. Each
// room is entered through the real boot, then its frames
// are counted; so are the frames of a vlip recording (countdown, clapperboard, hints), which also
// make no read or write system call.
#include <gtest/gtest.h>

#include <string>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "game/state/temp_var.h"
#include "scenes/feedback_fx.h"
#include "tests/support/steady_script.h"
#include "tests/support/payout_frames.h"

namespace {

constexpr int kSettleFrames = 120;  // after the room appears: first tweens, texts, caches
constexpr int kCountedFrames = 600;

struct Counts : vz::test_support::SteadyCounts {
  vz::test_support::PayoutFrames payoutFrames;
  int walkingFrames = 0;       // counted frames in which the avatar walked
  int floatingTextFrames = 0;  // counted frames with a "+ N" on show
  int countingFrames = 0;      // counted frames with the top bar's coins counting up
  int32_t coinsBefore = 0, coinsAfter = 0;
};

int32_t MirrorCoins() {
  vz::GameObject* go = vz::GameObject::Find("TempVar");
  auto* mirror = go ? go->GetComponent<vz::TempVar_FromJsonClass>() : nullptr;
  return mirror ? mirror->coinsTemp : -1;
}

bool FloatingTextShown() {
  vz::GameObject* holder = vz::GameObject::Find("FloatingTextHolder");
  if (!holder) return false;
  for (size_t i = 0; i < holder->transform().childCount(); ++i) {
    const vz::GameObject& g = holder->transform().GetChild(i).gameObject();
    if (g.activeSelf() && g.name() != "FloatingText") return true;
  }
  return false;
}

// The top model of every piece the room holds stands in it.
std::string EquipmentExpected(int room) {
  std::string out = "expect active SmartphoneModel7\nexpect active InternetModel5\n";
  if (room >= 4) out += "expect active BalloModel7\n";
  if (room >= 5) out += "expect active VideogiochiModel7\n";
  if (room >= 7) out += "expect active FitnessModel7\n";
  if (room >= 8) out += "expect active CucinaModel7\n";
  return out;
}

Counts RunRoom(int room) {
  vz::test_support::SteadyRun run;
  run.folderPrefix = "veravoz-steady-" + std::to_string(room);
  run.scriptName = "steady.vz";
  run.script =
      "save nickname=\"Ada Lovelace, creator of vlips\" coins=123456789 roomLevel=" +
      std::to_string(room) +
      " smartphoneLevel=85 internetLevel=65 entertainmentLevel=3 voiceOver=12 challengeLevel=20"
      " danceLevel=85 gamingLevel=85 fitnessLevel=85 kitchenLevel=85\n"
      "pref AlredyPlayed int 1\n"
      "pref TermsAccettati int 1\n"
      "pref PlayerNickname text \"Ada Lovelace, creator of vlips\"\n"
      "start\n"
      "wait 8\n"
      "expect scene Room" +
      std::to_string(room) + "\n" + EquipmentExpected(room) +
      // The avatar's next choices: a walk to spot 3, then another to spot 0.
      "rng walk 1\nrng walk 3\nrng walk 1\nrng walk 0\n"
      "frames " +
      std::to_string(kSettleFrames + kCountedFrames) + "\n";

  Counts counts;
  run.ready = [scene = "Room" + std::to_string(room)] {
    return vz::SceneManager::GetActiveSceneName() == scene;
  };
  run.settleFrames = kSettleFrames;
  run.countSystemCalls = true;
  run.beforeFirstCounted = [&counts] { counts.coinsBefore = MirrorCoins(); };
  counts.payoutFrames.Attach(run);
  run.afterCounted = [&counts] {
    counts.floatingTextFrames += FloatingTextShown() ? 1 : 0;
    if (vz::GameObject* bar = vz::GameObject::Find("TopBar"))
      if (auto* roll = bar->GetComponent<vz::CoinCounterRoll>())
        counts.countingFrames += roll->rolling() ? 1 : 0;
    counts.coinsAfter = MirrorCoins();
    if (vz::GameObject* player = vz::GameObject::Find("Player"))
      if (auto* animator = player->GetComponent<vz::Animator>())
        counts.walkingFrames += animator->GetBool("isWalking") ? 1 : 0;
  };
  static_cast<vz::test_support::SteadyCounts&>(counts) = vz::test_support::RunSteadyScript(run);
  return counts;
}

class SteadyRoomFrame : public ::testing::TestWithParam<int> {};

TEST_P(SteadyRoomFrame, OnlyItsPayoutFramesWriteTheSaveAndTheyDoNothingElse) {
  Counts c = RunRoom(GetParam());
  ASSERT_EQ(c.exitCode, 0) << c.errors;
  ASSERT_GE(c.countedFrames, kCountedFrames - kSettleFrames);
  // Frames without a payout: no allocation, no write, no read/write system call. A payout frame:
  // one save, costing what that save costs alone.
  c.payoutFrames.Expect("over " + std::to_string(c.countedFrames) + " frames");
  EXPECT_GT(c.walkingFrames, 60) << "the avatar walks in the frames counted";
  // Room level x smartphone level 5 paid at least once, and its "+ N" rose over the room.
  EXPECT_GE(c.coinsAfter - c.coinsBefore, GetParam() * 5);
  EXPECT_GT(c.floatingTextFrames, 60);
  // The payout counted up in the top bar (half a second) within the frames counted.
  EXPECT_GE(c.countingFrames, 20);
}

INSTANTIATE_TEST_SUITE_P(Rooms, SteadyRoomFrame, ::testing::Range(1, 9));

// A new player's room (the first vlip's hints on) with a vlip recording from a category tap.
vz::test_support::SteadyCounts RunRecording(int room) {
  const std::string r = std::to_string(room);
  vz::test_support::SteadyRun run;
  run.folderPrefix = "veravoz-steady-rec-" + r;
  run.scriptName = "steady-recording.vz";
  run.script = "save nickname=\"Ada\" coins=123456 followers=98765 roomLevel=" + r +
               " internetLevel=4 entertainmentLevel=3\n"
               "pref AlredyPlayed int 1\n"
               "pref TermsAccettati int 1\n"
               "start\n"
               "wait 8\n"
               "expect scene Room" +
               r +
               "\n"
               "tap RecordButton\n"
               "wait 1\n"
               "tap IntrattenimentoBTN\n"
               "frames " +
               std::to_string(kSettleFrames + kCountedFrames) +
               "\n"
               "expect active NewVlipPanel\n"
               "expect active InRegistrazioneTabTutorial\n";

  run.ready = [] {
    vz::GameObject* panel = vz::GameObject::Find("NewVlipPanel");
    return panel && panel->activeInHierarchy();
  };
  run.settleFrames = kSettleFrames;
  run.countSystemCalls = true;
  return vz::test_support::RunSteadyScript(run);
}

class SteadyRecordingFrame : public ::testing::TestWithParam<int> {};

TEST_P(SteadyRecordingFrame, MakesNoAllocationNoDiskWriteAndNoSystemCall) {
  ASSERT_GE(vz::syscall_counter::ReadWrite(), 0) << "/proc/self/io not readable";
  vz::test_support::SteadyCounts c = RunRecording(GetParam());
  ASSERT_EQ(c.exitCode, 0) << c.errors;
  ASSERT_GE(c.countedFrames, kCountedFrames - kSettleFrames);
  EXPECT_EQ(c.allocations, 0) << "over " << c.countedFrames << " frames, first at frame "
                              << c.firstAllocatingFrame;
  EXPECT_EQ(c.diskWrites, 0u) << "over " << c.countedFrames << " frames";
  EXPECT_EQ(c.syscalls, 0) << "read/write system calls over " << c.countedFrames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Rooms, SteadyRecordingFrame, ::testing::Range(1, 9));

}  // namespace
