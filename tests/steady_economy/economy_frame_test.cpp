// A panel of the economy left open (the upgrade tab, the room-unlock panel, the insufficient-coins
// offer) is a steady state too: once it has slid in, its frames make no heap allocation and no
// disk write.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "driver/game_commands.h"
#include "driver/session.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "scenes/registry.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSettleFrames = 90;  // the panel slides in, its texts lay out
constexpr int kCountedFrames = 600;

struct Case {
  const char* name;
  int room;
  const char* open;   // the taps that open the panel
  const char* panel;  // the panel whose frames are counted once it is open
};

struct Counts {
  int exitCode = -1;
  int countedFrames = 0;
  long long allocations = 0;
  uint64_t diskWrites = 0;
  std::string errors;
};

Counts RunPanel(const Case& c) {
  namespace fs = std::filesystem;
  const fs::path dir = vz::test_support::MakeTempDir(std::string("veravoz-steady-eco-") + c.name);
  vz::PlatformConfig config;
  config.dataDir = dir.string();
  config.fake = true;
  vz::Platform::Install(config);
  vz::driver::RegisterGameCommands();
  const std::string r = std::to_string(c.room);
  const std::string script =
      "save nickname=\"Ada\" coins=5 followers=4321 uploadedVlips=7 roomLevel=" + r +
      " smartphoneLevel=44 internetLevel=33 entertainmentLevel=22 voiceOver=11 danceLevel=85\n"
      "pref AlredyPlayed int 1\npref TermsAccettati int 1\npref TutorialDone int 1\n"
      "start\nwait 8\nexpect scene Room" +
      r + "\n" + c.open + "\nframes " + std::to_string(kSettleFrames + kCountedFrames) +
      "\nexpect active " + c.panel + "\n";

  Counts counts;
  int frame = 0, firstCounted = -1;
  uint64_t writesBefore = 0;
  vz::driver::SessionHooks hooks;
  hooks.registerScenes = [] { vz::scenes::RegisterGameScenes(); };
  hooks.firstScene = vz::scenes::FirstScene();
  hooks.runFrame = [&](float dt) {
    ++frame;
    if (firstCounted < 0) {
      vz::GameObject* panel = vz::GameObject::Find(c.panel);
      if (panel && panel->activeInHierarchy()) firstCounted = frame + kSettleFrames;
    }
    const bool count = firstCounted >= 0 && frame >= firstCounted;
    if (count && counts.countedFrames == 0) writesBefore = vz::Files::AtomicWriteCount();
    const long long before = vz::allocation_counter::Now();
    vz::Runtime::Current().Frame(dt);
    if (count) {
      counts.allocations += vz::allocation_counter::Now() - before;
      ++counts.countedFrames;
      counts.diskWrites = vz::Files::AtomicWriteCount() - writesBefore;
    }
    return true;
  };
  std::ostringstream out, err;
  counts.exitCode = vz::driver::RunScript("steady_economy.vz", script, hooks, out, err);
  counts.errors = err.str();
  vz::Platform::Shutdown();
  fs::remove_all(dir);
  return counts;
}

class SteadyEconomyFrame : public ::testing::TestWithParam<Case> {};

TEST_P(SteadyEconomyFrame, OpenPanelMakesNoAllocationAndNoDiskWrite) {
  const Counts c = RunPanel(GetParam());
  ASSERT_EQ(c.exitCode, 0) << c.errors;
  ASSERT_GE(c.countedFrames, kCountedFrames - kSettleFrames);
  EXPECT_EQ(c.allocations, 0) << "over " << c.countedFrames << " frames";
  EXPECT_EQ(c.diskWrites, 0u) << "over " << c.countedFrames << " frames";
}

INSTANTIATE_TEST_SUITE_P(
    Panels, SteadyEconomyFrame,
    ::testing::Values(Case{"tab1", 1, "tap UpgradeTabButton", "UpgradeTabPanel"},
                      Case{"tab8", 8, "tap UpgradeTabButton", "UpgradeTabPanel"},
                      Case{"rooms4", 4, "tap RoomsButton", "RoomUnlockPanel"},
                      Case{"offer", 4, "tap RoomsButton\nwait 1\ntap Room5UnlockBTN",
                           "MoneteInsufficientiPanel"},
                      Case{"list2", 2, "tap RecordButton", "CategoryListPanel"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
