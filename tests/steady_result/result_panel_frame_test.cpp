// The result panel left open with its chat running: between the chat's steps (one every
// 6.1 s) a frame makes no heap allocation, no disk write and no read or write system call.
// Each room's panel is reached through the real boot with a result pending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver/game_commands.h"
#include "driver/session.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "scenes/feedback_fx.h"
#include "scenes/registry.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/syscall_counter.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSettleFrames = 120;    // after the panel opens: its slide-in, the chat's lines
constexpr int kCountedFrames = 1200;  // 20 s: three chat steps

struct Counts {
  int exitCode = -1;
  int countedFrames = 0;
  std::vector<int> allocatingFrames;  // counted frame numbers that allocated
  int confettiFrames = 0;             // counted frames with confetti falling
  long long allocations = 0;
  long long syscalls = 0;
  uint64_t diskWrites = 0;
  std::string errors;
};

Counts RunResultPanel(int room, int category, int settleFrames = kSettleFrames,
                      int countedFrames = kCountedFrames) {
  namespace fs = std::filesystem;
  const fs::path dir =
      vz::test_support::MakeTempDir("veravoz-steady-result-" + std::to_string(room));
  vz::PlatformConfig config;
  config.dataDir = dir.string();
  config.fake = true;
  config.seed = 3;
  vz::Platform::Install(config);
  vz::driver::RegisterGameCommands();

  const std::string r = std::to_string(room);
  std::string script =
      "save nickname=\"Ada Lovelace, creator of vlips\" coins=123456789 uploadedVlips=9 "
      "roomLevel=" +
      r +
      " entertainmentLevel=12 voiceOver=3 challengeLevel=4 danceLevel=5 gamingLevel=6 "
      "fitnessLevel=7 kitchenLevel=8\n"
      "pref AlredyPlayed int 1\n"
      "pref TermsAccettati int 1\n"
      "pref PlayerNickname text \"Ada Lovelace, creator of vlips\"\n"
      "pref InReward int 1\n"
      "pref SelectedCategory int " +
      std::to_string(category) +
      "\n"
      "start\n"
      "wait 8\n"
      "expect scene Room" +
      r +
      "\n"
      "expect active RewardVlipPanel\n"
      "expect active ChatMovementController\n"
      "frames " +
      std::to_string(settleFrames + countedFrames) + "\n";

  Counts counts;
  int frame = 0;
  int firstCounted = -1;
  uint64_t writesBefore = 0;
  const long long probeCost = vz::syscall_counter::ProbeCost();
  vz::driver::SessionHooks hooks;
  hooks.registerScenes = [] { vz::scenes::RegisterGameScenes(); };
  hooks.firstScene = vz::scenes::FirstScene();
  bool panelSeen = false;
  hooks.runFrame = [&](float dt) {
    ++frame;
    vz::GameObject* panel = vz::GameObject::Find("RewardVlipPanel");
    const bool open = panel && panel->activeInHierarchy();
    if (open && !panelSeen) {
      panelSeen = true;
      firstCounted = frame + settleFrames;
    }
    const bool count = firstCounted >= 0 && frame >= firstCounted;
    if (count && counts.countedFrames == 0) writesBefore = vz::Files::AtomicWriteCount();
    const long long sysBefore = count ? vz::syscall_counter::ReadWrite() : 0;
    const size_t linesBefore = vz::platform_detail::KeptLogMark();
    const long long before = vz::allocation_counter::Now();
    vz::Runtime::Current().Frame(dt);
    const long long made = vz::allocation_counter::Now() - before;
    if (count) {
      // A line the game logs (room 3's walks) is one write of the log file: an event's, not
      // the frame's.
      const auto logged = static_cast<long long>(vz::platform_detail::KeptLogMark() - linesBefore);
      const long long sys = vz::syscall_counter::ReadWrite() - sysBefore - probeCost - logged;
      if (made > 0) {
        counts.allocatingFrames.push_back(counts.countedFrames);
        if (getenv("VZ_STEADY_TRACE"))
          fprintf(stderr, "frame %d: %lld allocations\n", counts.countedFrames, made);
      }
      counts.allocations += made;
      // A chat step's frame may allocate, and a sanitizer's allocator may then call the system
      // as it grows; every other frame must not.
      if (sys > 0 && made == 0) {
        counts.syscalls += sys;
        if (std::getenv("VZ_STEADY_TRACE"))
          std::fprintf(stderr, "frame %d: %lld read/write system calls\n", counts.countedFrames,
                       sys);
      }
      ++counts.countedFrames;
      if (vz::GameObject* fall = vz::GameObject::Find("ConfettiFall"))
        if (auto* c = fall->GetComponent<vz::ConfettiFall>())
          counts.confettiFrames += c->falling() ? 1 : 0;
      counts.diskWrites = vz::Files::AtomicWriteCount() - writesBefore;
    }
    return true;
  };
  std::ostringstream out, err;
  counts.exitCode = vz::driver::RunScript("steady-result.vz", script, hooks, out, err);
  counts.errors = err.str();
  vz::Platform::Shutdown();
  fs::remove_all(dir);
  return counts;
}

// The probe itself must see a write, or the system-call check below could never fail.
TEST(SteadyResultProbe, SeesAWriteSystemCall) {
  const long long a = vz::syscall_counter::ReadWrite();
  ASSERT_GE(a, 0) << "/proc/self/io not readable";
  const long long cost = vz::syscall_counter::ReadWrite() - a;
  const long long before = vz::syscall_counter::ReadWrite();
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs("x", f);
  std::fflush(f);
  std::fclose(f);
  EXPECT_GT(vz::syscall_counter::ReadWrite() - before - cost, 0);
}

struct Case {
  int room;
  int category;
};

class SteadyResultFrame : public ::testing::TestWithParam<Case> {};

TEST_P(SteadyResultFrame, AllocatesOnlyAtChatStepsAndWritesNothing) {
  Counts c = RunResultPanel(GetParam().room, GetParam().category);
  ASSERT_EQ(c.exitCode, 0) << c.errors;
  ASSERT_GE(c.countedFrames, kCountedFrames);
  // Only the chat's steps may allocate: the frame a step starts its move and the frame the
  // move ends (a line leaving the top), so at most two frames per 6.1 s step, and the frames
  // between steps allocate nothing.
  const int steps = static_cast<int>(c.countedFrames / 60.0f / 6.1f) + 1;
  int longestQuiet = 0, last = -1;
  for (int f : c.allocatingFrames) {
    longestQuiet = std::max(longestQuiet, f - last - 1);
    last = f;
  }
  longestQuiet = std::max(longestQuiet, c.countedFrames - last - 1);
  EXPECT_GE(longestQuiet, 280) << "no steady stretch between two chat steps";
  EXPECT_LE(static_cast<int>(c.allocatingFrames.size()), 2 * steps)
      << c.allocations << " allocations in " << c.allocatingFrames.size() << " of "
      << c.countedFrames << " frames, first at frame "
      << (c.allocatingFrames.empty() ? -1 : c.allocatingFrames.front());
  EXPECT_EQ(c.diskWrites, 0u) << "over " << c.countedFrames << " frames";
  EXPECT_EQ(c.syscalls, 0) << "read/write system calls over " << c.countedFrames << " frames";
}

// The confetti's fall, from when the panel has settled until the last piece has faded: its
// frames move and fade the pieces without an allocation or a system call.
TEST(SteadyResultConfetti, FallsWithoutAllocating) {
  constexpr int kFrames = 150;
  Counts c = RunResultPanel(2, 1, kSettleFrames, kFrames);
  ASSERT_EQ(c.exitCode, 0) << c.errors;
  ASSERT_GE(c.countedFrames, kFrames);
  EXPECT_GE(c.confettiFrames, 30) << "the confetti fell in the frames counted";
  EXPECT_LT(c.confettiFrames, kFrames) << "the confetti ends";
  EXPECT_TRUE(c.allocatingFrames.empty())
      << c.allocations << " allocations, first at counted frame " << c.allocatingFrames.front();
  EXPECT_EQ(c.syscalls, 0);
  EXPECT_EQ(c.diskWrites, 0u);
}

INSTANTIATE_TEST_SUITE_P(Rooms, SteadyResultFrame,
                         ::testing::Values(Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 3},
                                           Case{5, 4}, Case{6, 4}, Case{7, 5}, Case{8, 6}),
                         [](const auto& info) { return "Room" + std::to_string(info.param.room); });

}  // namespace
