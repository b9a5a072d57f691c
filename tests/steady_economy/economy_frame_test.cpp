// A panel of the economy left open (the upgrade tab, the room-unlock panel, the insufficient-coins
// offer) is a steady state too: once it has slid in, its frames make no heap allocation and no
// disk write, except the passive income's payout frames behind it, which write the save once
// each and do nothing beyond that save.
#include <gtest/gtest.h>

#include <string>

#include "engine/object.h"
#include "tests/support/steady_script.h"
#include "tests/support/payout_frames.h"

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
  vz::test_support::SteadyCounts run;
  vz::test_support::PayoutFrames payoutFrames;
};

Counts RunPanel(const Case& c) {
  const std::string r = std::to_string(c.room);
  vz::test_support::SteadyRun run;
  run.folderPrefix = std::string("veravoz-steady-eco-") + c.name;
  run.scriptName = "steady_economy.vz";
  run.script =
      "save nickname=\"Ada\" coins=5 followers=4321 uploadedVlips=7 roomLevel=" + r +
      " smartphoneLevel=44 internetLevel=33 entertainmentLevel=22 voiceOver=11 danceLevel=85\n"
      "pref AlredyPlayed int 1\npref TermsAccettati int 1\npref TutorialDone int 1\n"
      "start\nwait 8\nexpect scene Room" +
      r + "\n" + c.open + "\nframes " + std::to_string(kSettleFrames + kCountedFrames) +
      "\nexpect active " + c.panel + "\n";

  run.ready = [&c] {
    vz::GameObject* panel = vz::GameObject::Find(c.panel);
    return panel && panel->activeInHierarchy();
  };
  run.settleFrames = kSettleFrames;
  Counts counts;
  counts.payoutFrames.Attach(run);
  counts.run = vz::test_support::RunSteadyScript(run);
  return counts;
}

class SteadyEconomyFrame : public ::testing::TestWithParam<Case> {};

TEST_P(SteadyEconomyFrame, OpenPanelWritesOnlyInPayoutFramesAndAllocatesOnlyForThoseSaves) {
  const Counts counts = RunPanel(GetParam());
  const vz::test_support::SteadyCounts& c = counts.run;
  ASSERT_EQ(c.exitCode, 0) << c.errors;
  ASSERT_GE(c.countedFrames, kCountedFrames - kSettleFrames);
  counts.payoutFrames.Expect("over " + std::to_string(c.countedFrames) + " frames");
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
