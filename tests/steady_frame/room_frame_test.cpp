// A room left alone is the game's steady state, its avatar wandering among all the equipment the
// room holds at its top models and its passive income paying with a rising coin text: its
// frames must make no heap allocation, no disk write and no read or write system call. Each
// room is entered through the real boot, then its frames
// are counted; so are the frames of a vlip recording (countdown, clapperboard, hints), which also
// make no read or write system call.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "driver/game_commands.h"
#include "driver/session.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/state/temp_var.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "scenes/registry.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/syscall_counter.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSettleFrames = 120;  // after the room appears: first tweens, texts, caches
constexpr int kCountedFrames = 600;

struct Counts {
  int exitCode = -1;
  int countedFrames = 0;
  long long allocations = 0;
  uint64_t diskWrites = 0;
  int walkingFrames = 0;  // counted frames in which the avatar walked
  long long syscalls = 0;
  int floatingTextFrames = 0;  // counted frames with a "+ N" on show
  int32_t coinsBefore = 0, coinsAfter = 0;
  std::string errors;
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
  namespace fs = std::filesystem;
  // A folder of its own: the plain and the sanitizer suites may run at the same time.
  std::string tmpl =
      (fs::temp_directory_path() / ("veravoz-steady-" + std::to_string(room) + "-XXXXXX")).string();
  if (!::mkdtemp(tmpl.data())) return Counts{.errors = "cannot make a folder at " + tmpl};
  const fs::path dir = tmpl;
  vz::PlatformConfig config;
  config.dataDir = dir.string();
  config.fake = true;
  vz::Platform::Install(config);
  vz::driver::RegisterGameCommands();

  std::string script =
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
  int frame = 0;
  int firstCounted = -1;
  uint64_t writesBefore = 0;
  const long long probeCost = vz::syscall_counter::ProbeCost();
  vz::driver::SessionHooks hooks;
  hooks.registerScenes = [] { vz::scenes::RegisterGameScenes(); };
  hooks.firstScene = vz::scenes::FirstScene();
  hooks.runFrame = [&](float dt) {
    ++frame;
    bool inRoom = vz::SceneManager::GetActiveSceneName() == "Room" + std::to_string(room);
    if (inRoom && firstCounted < 0) firstCounted = frame + kSettleFrames;
    bool count = firstCounted >= 0 && frame >= firstCounted;
    if (count && counts.countedFrames == 0) {
      writesBefore = vz::Files::AtomicWriteCount();
      counts.coinsBefore = MirrorCoins();
    }
    const long long sysBefore = count ? vz::syscall_counter::ReadWrite() : 0;
    const size_t linesBefore = vz::platform_detail::KeptLogMark();
    long long before = vz::allocation_counter::Now();
    vz::Runtime::Current().Frame(dt);
    if (count) {
      counts.allocations += vz::allocation_counter::Now() - before;
      // A line the game logs (room 3's walks) is one write of the log file: an event's.
      const auto logged = static_cast<long long>(vz::platform_detail::KeptLogMark() - linesBefore);
      const long long sys = vz::syscall_counter::ReadWrite() - sysBefore - probeCost - logged;
      if (sys > 0) counts.syscalls += sys;
      counts.floatingTextFrames += FloatingTextShown() ? 1 : 0;
      counts.coinsAfter = MirrorCoins();
      if (vz::GameObject* player = vz::GameObject::Find("Player"))
        if (auto* animator = player->GetComponent<vz::Animator>())
          counts.walkingFrames += animator->GetBool("isWalking") ? 1 : 0;
      ++counts.countedFrames;
      counts.diskWrites = vz::Files::AtomicWriteCount() - writesBefore;
    }
    return true;
  };
  std::ostringstream out, err;
  counts.exitCode = vz::driver::RunScript("steady.vz", script, hooks, out, err);
  counts.errors = err.str();
  vz::Platform::Shutdown();
  fs::remove_all(dir);
  return counts;
}

class SteadyRoomFrame : public ::testing::TestWithParam<int> {};

TEST_P(SteadyRoomFrame, MakesNoAllocationNoDiskWriteAndNoSystemCallWhileItEarns) {
  Counts c = RunRoom(GetParam());
  ASSERT_EQ(c.exitCode, 0) << c.errors;
  ASSERT_GE(c.countedFrames, kCountedFrames - kSettleFrames);
  EXPECT_EQ(c.allocations, 0) << "over " << c.countedFrames << " frames";
  EXPECT_EQ(c.diskWrites, 0u) << "over " << c.countedFrames << " frames";
  EXPECT_GT(c.walkingFrames, 60) << "the avatar walks in the frames counted";
  EXPECT_EQ(c.syscalls, 0) << "read/write system calls over " << c.countedFrames << " frames";
  // Room level x smartphone level 5 paid at least once, and its "+ N" rose over the room.
  EXPECT_GE(c.coinsAfter - c.coinsBefore, GetParam() * 5);
  EXPECT_GT(c.floatingTextFrames, 60);
}

INSTANTIATE_TEST_SUITE_P(Rooms, SteadyRoomFrame, ::testing::Range(1, 9));

struct RecordingCounts {
  int exitCode = -1;
  int countedFrames = 0;
  long long allocations = 0;
  long long syscalls = 0;
  uint64_t diskWrites = 0;
  int firstAllocatingFrame = -1;
  std::string errors;
};

// A new player's room (the first vlip's hints on) with a vlip recording from a category tap.
RecordingCounts RunRecording(int room) {
  namespace fs = std::filesystem;
  const fs::path dir = vz::test_support::MakeTempDir("veravoz-steady-rec-" + std::to_string(room));
  vz::PlatformConfig config;
  config.dataDir = dir.string();
  config.fake = true;
  vz::Platform::Install(config);
  vz::driver::RegisterGameCommands();

  const std::string r = std::to_string(room);
  std::string script = "save nickname=\"Ada\" coins=123456 followers=98765 roomLevel=" + r +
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

  RecordingCounts counts;
  int frame = 0, firstCounted = -1;
  uint64_t writesBefore = 0;
  const long long probeCost = vz::syscall_counter::ProbeCost();
  vz::driver::SessionHooks hooks;
  hooks.registerScenes = [] { vz::scenes::RegisterGameScenes(); };
  hooks.firstScene = vz::scenes::FirstScene();
  hooks.runFrame = [&](float dt) {
    ++frame;
    if (firstCounted < 0) {
      vz::GameObject* panel = vz::GameObject::Find("NewVlipPanel");
      if (panel && panel->activeInHierarchy()) firstCounted = frame + kSettleFrames;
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
      if (sys > 0) counts.syscalls += sys;
      if (made > 0 && counts.firstAllocatingFrame < 0)
        counts.firstAllocatingFrame = counts.countedFrames;
      counts.allocations += made;
      ++counts.countedFrames;
      counts.diskWrites = vz::Files::AtomicWriteCount() - writesBefore;
    }
    return true;
  };
  std::ostringstream out, err;
  counts.exitCode = vz::driver::RunScript("steady-recording.vz", script, hooks, out, err);
  counts.errors = err.str();
  vz::Platform::Shutdown();
  fs::remove_all(dir);
  return counts;
}

class SteadyRecordingFrame : public ::testing::TestWithParam<int> {};

TEST_P(SteadyRecordingFrame, MakesNoAllocationNoDiskWriteAndNoSystemCall) {
  ASSERT_GE(vz::syscall_counter::ReadWrite(), 0) << "/proc/self/io not readable";
  RecordingCounts c = RunRecording(GetParam());
  ASSERT_EQ(c.exitCode, 0) << c.errors;
  ASSERT_GE(c.countedFrames, kCountedFrames - kSettleFrames);
  EXPECT_EQ(c.allocations, 0) << "over " << c.countedFrames << " frames, first at frame "
                              << c.firstAllocatingFrame;
  EXPECT_EQ(c.diskWrites, 0u) << "over " << c.countedFrames << " frames";
  EXPECT_EQ(c.syscalls, 0) << "read/write system calls over " << c.countedFrames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Rooms, SteadyRecordingFrame, ::testing::Range(1, 9));

}  // namespace
