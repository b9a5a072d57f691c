// A room left alone is the game's steady state: its frames must make no heap allocation and
// no disk write. Each room is entered through the real boot, then its frames are counted.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "driver/game_commands.h"
#include "driver/session.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "scenes/registry.h"
#include "tests/support/allocation_counter.h"

namespace {

constexpr int kSettleFrames = 120;  // after the room appears: first tweens, texts, caches
constexpr int kCountedFrames = 600;

struct Counts {
  int exitCode = -1;
  int countedFrames = 0;
  long long allocations = 0;
  uint64_t diskWrites = 0;
  std::string errors;
};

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
      " smartphoneLevel=5 internetLevel=4 entertainmentLevel=3\n"
      "pref AlredyPlayed int 1\n"
      "pref TermsAccettati int 1\n"
      "pref PlayerNickname text \"Ada Lovelace, creator of vlips\"\n"
      "start\n"
      "wait 8\n"
      "expect scene Room" +
      std::to_string(room) +
      "\n"
      "frames " +
      std::to_string(kSettleFrames + kCountedFrames) + "\n";

  Counts counts;
  int frame = 0;
  int firstCounted = -1;
  uint64_t writesBefore = 0;
  vz::driver::SessionHooks hooks;
  hooks.registerScenes = [] { vz::scenes::RegisterGameScenes(); };
  hooks.firstScene = vz::scenes::FirstScene();
  hooks.runFrame = [&](float dt) {
    ++frame;
    bool inRoom = vz::SceneManager::GetActiveSceneName() == "Room" + std::to_string(room);
    if (inRoom && firstCounted < 0) firstCounted = frame + kSettleFrames;
    bool count = firstCounted >= 0 && frame >= firstCounted;
    if (count && counts.countedFrames == 0) writesBefore = vz::Files::AtomicWriteCount();
    long long before = vz::allocation_counter::Now();
    vz::Runtime::Current().Frame(dt);
    if (count) {
      counts.allocations += vz::allocation_counter::Now() - before;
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

TEST_P(SteadyRoomFrame, MakesNoAllocationAndNoDiskWrite) {
  Counts c = RunRoom(GetParam());
  ASSERT_EQ(c.exitCode, 0) << c.errors;
  ASSERT_GE(c.countedFrames, kCountedFrames - kSettleFrames);
  EXPECT_EQ(c.allocations, 0) << "over " << c.countedFrames << " frames";
  EXPECT_EQ(c.diskWrites, 0u) << "over " << c.countedFrames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Rooms, SteadyRoomFrame, ::testing::Range(1, 9));

}  // namespace
