// The room's shell screens left open are steady states too: the settings panel, and the review
// prompt with its bobbing arrow (a new move every second). Their frames make no heap allocation
// and no disk write once the screen has settled.
#include <gtest/gtest.h>

#include <string>

#include "engine/object.h"
#include "engine/scene.h"
#include "tests/support/steady_script.h"

namespace {

constexpr int kSettleFrames = 240;  // the opening slide, the delayed buttons, a first bob
constexpr int kCountedFrames = 600;

struct Case {
  const char* name;
  const char* prefs;    // set-up lines
  const char* actions;  // once in the room
};

vz::test_support::SteadyCounts RunScreen(const Case& c) {
  vz::test_support::SteadyRun run;
  run.folderPrefix = std::string("veravoz-steady-") + c.name;
  run.scriptName = "steady.vz";
  run.script = std::string("save nickname=\"Ada\" coins=1000 roomLevel=2\n") +
               "pref AlredyPlayed int 1\npref TermsAccettati int 1\n" + c.prefs +
               "start\nwait 8\nexpect scene Room2\n" + c.actions + "frames " +
               std::to_string(kSettleFrames + kCountedFrames) + "\n";
  // Counting starts once the last action has run (the script's final `frames`).
  run.ready = [&c] {
    return vz::SceneManager::GetActiveSceneName() == "Room2" && vz::GameObject::Find(c.name);
  };
  run.settleFrames = kSettleFrames;
  return vz::test_support::RunSteadyScript(run);
}

class SteadySettingsFrame : public ::testing::TestWithParam<Case> {};

TEST_P(SteadySettingsFrame, MakesNoAllocationAndNoDiskWrite) {
  const vz::test_support::SteadyCounts c = RunScreen(GetParam());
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
