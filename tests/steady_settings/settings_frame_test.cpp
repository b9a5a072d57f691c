// The room's shell screens left open are steady states too: the settings panel, and the review
// prompt with its bobbing arrow (a new move every second). Their frames make no heap allocation
// and no disk write once the screen has settled.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "driver/game_commands.h"
#include "driver/session.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "scenes/registry.h"
#include "tests/support/allocation_counter.h"

namespace {

constexpr int kSettleFrames = 240;  // the opening slide, the delayed buttons, a first bob
constexpr int kCountedFrames = 600;

struct Case {
  const char* name;
  const char* prefs;    // set-up lines
  const char* actions;  // once in the room
};

struct Counts {
  int exitCode = -1;
  int countedFrames = 0;
  long long allocations = 0;
  uint64_t diskWrites = 0;
  std::string errors;
};

Counts RunScreen(const Case& c) {
  namespace fs = std::filesystem;
  std::string tmpl =
      (fs::temp_directory_path() / (std::string("veravoz-steady-") + c.name + "-XXXXXX")).string();
  if (!::mkdtemp(tmpl.data())) return Counts{.errors = "cannot make a folder at " + tmpl};
  const fs::path dir = tmpl;
  vz::PlatformConfig config;
  config.dataDir = dir.string();
  config.fake = true;
  vz::Platform::Install(config);
  vz::driver::RegisterGameCommands();
  const std::string script = std::string("save nickname=\"Ada\" coins=1000 roomLevel=2\n") +
                             "pref AlredyPlayed int 1\npref TermsAccettati int 1\n" + c.prefs +
                             "start\nwait 8\nexpect scene Room2\n" + c.actions + "frames " +
                             std::to_string(kSettleFrames + kCountedFrames) + "\n";
  Counts counts;
  int frame = 0, firstCounted = -1;
  uint64_t writesBefore = 0;
  bool started = false;
  vz::driver::SessionHooks hooks;
  hooks.registerScenes = [] { vz::scenes::RegisterGameScenes(); };
  hooks.firstScene = vz::scenes::FirstScene();
  hooks.runFrame = [&](float dt) {
    ++frame;
    // Counting starts once the last action has run (the script's final `frames`).
    if (!started && vz::SceneManager::GetActiveSceneName() == "Room2") {
      vz::GameObject* open = vz::GameObject::Find(c.name);
      if (open) {
        started = true;
        firstCounted = frame + kSettleFrames;
      }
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
  counts.exitCode = vz::driver::RunScript("steady.vz", script, hooks, out, err);
  counts.errors = err.str();
  vz::Platform::Shutdown();
  fs::remove_all(dir);
  return counts;
}

class SteadySettingsFrame : public ::testing::TestWithParam<Case> {};

TEST_P(SteadySettingsFrame, MakesNoAllocationAndNoDiskWrite) {
  const Counts c = RunScreen(GetParam());
  ASSERT_EQ(c.exitCode, 0) << c.errors;
  ASSERT_GE(c.countedFrames, kCountedFrames - 60);
  EXPECT_EQ(c.allocations, 0) << "over " << c.countedFrames << " frames";
  EXPECT_EQ(c.diskWrites, 0u) << "over " << c.countedFrames << " frames";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SteadySettingsFrame,
    ::testing::Values(Case{"SettingsPanel", "", "tap SettingsButton\n"},
                      Case{"ReviewMainPanel", "pref ReviewCounter int 10\n", ""},
                      Case{"AltreImpostazioniPanel", "",
                           "tap SettingsButton\nwait 0.7\ntap AltreImpostazioniButton\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
