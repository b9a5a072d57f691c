// A steady window frame (demo scene, nothing changing) makes no heap allocation in our code:
// drawing walks the tree without copies and reuses its vertex and text caches. SDL's own
// allocations go through malloc and are not counted here. A room recording a vlip changes
// one text a second (the countdown): only the frames that lay out a new text may allocate. A room
// earning passively writes the save in each payout frame, once, at the cost of that save alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "front/window.h"
#include "game/income/passive_income.h"
#include "game/state/player_data.h"
#include "game/state/pref_keys.h"
#include "game/state/temp_var.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "scenes/feedback_fx.h"
#include "tests/front/demo_scene.h"
#include "tests/front/pin_libraries.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/window_room.h"

namespace vz {
namespace {

const bool kLibrariesPinned = front_test::PinRuntimeLoadedLibraries();

struct TextFrameCounts {
  int newTextFrames = 0;            // frames that laid out a new text: they may allocate
  long long steadyAllocations = 0;  // made by all the other frames but the payout frames
  std::vector<int> payoutFrames;    // frames in which the mirror's coins grew
  std::vector<int> writingFrames;   // frames that wrote a file, and how many writes each made
  std::vector<uint64_t> writes;
  // A payout frame that laid out no text: its allocations, and those of its save measured alone
  // right after it.
  std::vector<long long> payoutAllocations, saveAllocations;
};

GuadagniPassivi* Ticker() {
  GameObject* go = GameObject::Find("GuadagniPassivi");
  return go ? go->GetComponent<GuadagniPassivi>() : nullptr;
}

int64_t MirrorCoins() {
  GameObject* go = GameObject::Find("TempVar");
  const auto* mirror = go ? go->GetComponent<TempVar_FromJsonClass>() : nullptr;
  return mirror ? mirror->coinsTemp : -1;
}

// Runs `frames` window frames; `afterFrame` (if any) looks at the room after each. One payout
// save is made first, as a session that has been earning has made many (its buffers grown).
TextFrameCounts CountOutsideNewTexts(front::Window& window, int frames,
                                     const std::function<void()>& afterFrame = {}) {
  TextFrameCounts counts;
  if (GuadagniPassivi* ticker = Ticker()) ticker->SavePayout();
  for (int i = 0; i < frames; ++i) {
    const uint64_t texts = window.Counters().textRenders;
    const int64_t coins = MirrorCoins();
    const uint64_t writesBefore = Files::AtomicWriteCount();
    const long long before = allocation_counter::Now();
    window.RunFrame(1.0f / 60);
    const long long made = allocation_counter::Now() - before;
    const uint64_t wrote = Files::AtomicWriteCount() - writesBefore;
    if (MirrorCoins() != coins) counts.payoutFrames.push_back(i);
    if (wrote > 0) {
      counts.writingFrames.push_back(i);
      counts.writes.push_back(wrote);
    }
    if (window.Counters().textRenders != texts) {
      ++counts.newTextFrames;
    } else if (wrote > 0) {
      GuadagniPassivi* ticker = Ticker();
      const long long saveBefore = allocation_counter::Now();
      if (ticker) ticker->SavePayout();
      counts.payoutAllocations.push_back(made);
      counts.saveAllocations.push_back(allocation_counter::Now() - saveBefore);
    } else {
      counts.steadyAllocations += made;
    }
    if (afterFrame) afterFrame();
  }
  return counts;
}

// The frames that wrote are the payout frames, each wrote once, and a payout frame that laid out
// no text allocated what its save allocates, nothing more.
void ExpectOnlyPayoutFramesWrite(const TextFrameCounts& c) {
  EXPECT_EQ(c.writingFrames, c.payoutFrames);
  for (size_t i = 0; i < c.writes.size(); ++i)
    EXPECT_EQ(c.writes[i], 1u) << "frame " << c.writingFrames[i];
  EXPECT_EQ(c.payoutAllocations, c.saveAllocations);
}

TEST(SteadyWindowFrame, MakesNoAllocation) {
  ASSERT_TRUE(kLibrariesPinned);
  front_demo::Register();
  auto runtime = std::make_unique<Runtime>();
  runtime->Boot(front_demo::kScene);
  front::Window window;
  front::WindowOptions o;
  o.pace = false;
  o.vsync = false;
  ASSERT_TRUE(window.Open(o)) << "no display: run under xvfb-run";
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(window.RunFrame(1.0f / 60));  // caches fill
  const long long before = allocation_counter::Now();
  for (int i = 0; i < 120; ++i) window.RunFrame(1.0f / 60);
  EXPECT_EQ(allocation_counter::Now() - before, 0) << "over 120 frames";
  window.Close();
}

// Room 1 with a vlip recording (restored from the stage flags) and the first vlip's hints on.
TEST(SteadyWindowFrame, RecordingRoomAllocatesOnlyToLayOutANewText) {
  ASSERT_TRUE(kLibrariesPinned);
  test_support::WindowRoom room("vz-front-steady-recording");
  PlayerDataClass record;
  record.nickname = "Ada";
  record.roomLevel = 1;
  record.coins = 4321;
  PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
  PlayerPrefs::SetInt(pref::InRec, 1);
  PlayerPrefs::SetFloat(pref::TimeValue, 3600);
  ASSERT_EQ(room.Open(record, "Room1"), "");
  front::Window& window = room.window;
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(window.RunFrame(1.0f / 60));  // panel in, caches
  GameObject* panel = GameObject::Find("NewVlipPanel");
  ASSERT_TRUE(panel && panel->activeInHierarchy());
  const TextFrameCounts c = CountOutsideNewTexts(window, 300);
  EXPECT_EQ(c.steadyAllocations, 0) << "over " << 300 - c.newTextFrames << " frames";
  EXPECT_TRUE(c.writingFrames.empty()) << "no smartphone, no payout: nothing to write";
  EXPECT_GE(c.newTextFrames, 4);  // the countdown moved on every second
  EXPECT_LE(c.newTextFrames, 6);
}

// Room 1 earning passively (smartphone level 5): a payout every ten seconds moves the coins and
// shows a "+ 5" that rises and fades over the room. Rising and fading redraw no text: only the
// frames that lay out a new text (the coins, the "+ 5" once, and each number the top bar's
// count passes through) may allocate.
TEST(SteadyWindowFrame, PassiveIncomeAllocatesOnlyToLayOutANewText) {
  ASSERT_TRUE(kLibrariesPinned);
  test_support::WindowRoom room("vz-front-steady-income");
  PlayerDataClass record;
  record.nickname = "Ada";
  record.roomLevel = 1;
  record.smartphoneLevel = 5;
  record.coins = 4321;
  PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
  ASSERT_EQ(room.Open(record, "Room1"), "");
  front::Window& window = room.window;
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(window.RunFrame(1.0f / 60));
  GameObject* holder = GameObject::Find("FloatingTextHolder");
  ASSERT_NE(holder, nullptr);
  int floatingFrames = 0;
  // To 13 s: the payout at 9 s, its text from 10 s to 12.5 s.
  const TextFrameCounts c = CountOutsideNewTexts(window, 660, [&] {
    for (size_t k = 0; k < holder->transform().childCount(); ++k) {
      const GameObject& g = holder->transform().GetChild(k).gameObject();
      if (g.activeSelf() && g.name() != "FloatingText") {
        ++floatingFrames;
        break;
      }
    }
  });
  EXPECT_EQ(c.steadyAllocations, 0) << "over " << 660 - c.newTextFrames << " frames";
  EXPECT_EQ(c.payoutFrames.size(), 1u) << "the payout at 9 s";
  ExpectOnlyPayoutFramesWrite(c);
  EXPECT_GT(floatingFrames, 120) << "the \"+ 5\" was on show";
  EXPECT_LE(c.newTextFrames, 4 + CoinCounterRoll::kSteps);
}

// The game's sound effects are made when the device opens: playing any of them, in a frame of
// the room, allocates nothing and reads nothing, and they do sound (a channel plays).
TEST(SteadyWindowFrame, SoundEffectsPlayWithoutAllocating) {
  ASSERT_TRUE(kLibrariesPinned);
  test_support::WindowRoom room("vz-front-steady-sounds");
  PlayerDataClass record;
  record.nickname = "Ada";
  record.roomLevel = 1;
  PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
  ASSERT_EQ(room.Open(record, "Room1"), "");
  front::Window& window = room.window;
  for (int i = 0; i < 120 && !window.Counters().audio; ++i) ASSERT_TRUE(window.RunFrame(1.0f / 60));
  ASSERT_TRUE(window.Counters().audio) << "the dummy audio device opens";
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(window.RunFrame(1.0f / 60));
  const std::string_view clips[] = {
      sfx::kTap,     sfx::kClapperboard, sfx::kRecordingDone,
      sfx::kCollect, sfx::kCoins,        sfx::kPurchase,
      sfx::kNoCoins, sfx::kRoomMove,     sfx::kUnlock};
  for (std::string_view clip : clips) {
    const long long before = allocation_counter::Now();
    sfx::Play(clip);
    window.RunFrame(1.0f / 60);
    EXPECT_EQ(allocation_counter::Now() - before, 0) << clip;
  }
  EXPECT_GT(window.Counters().soundsPlaying, 0) << "the effects sound";
}

// Every room with all the equipment it holds at its top models, the avatar wandering among it:
// once the caches are full, no window frame allocates.
TEST(SteadyWindowFrame, EveryRoomWithAllItsEquipmentMakesNoAllocation) {
  ASSERT_TRUE(kLibrariesPinned);
  for (int room = 1; room <= 8; ++room) {
    SCOPED_TRACE("room " + std::to_string(room));
    test_support::WindowRoom session("vz-front-steady-equipment");
    PlayerDataClass record;
    record.nickname = "Ada";
    record.roomLevel = room;
    record.smartphoneLevel = 85;
    record.internetLevel = 65;
    record.danceLevel = 85;
    record.gamingLevel = 85;
    record.fitnessLevel = 85;
    record.kitchenLevel = 85;
    PlayerPrefs::SetInt(pref::AlredyPlayed, 1);
    ASSERT_EQ(session.Open(record, "Room" + std::to_string(room)), "");
    front::Window& window = session.window;
    for (int i = 0; i < 240; ++i) ASSERT_TRUE(window.RunFrame(1.0f / 60));  // caches fill
    ASSERT_NE(GameObject::Find("SmartphoneModel7"), nullptr);
    const TextFrameCounts c = CountOutsideNewTexts(window, 300);
    // A payout in these frames lays out its numbers; without one no text changes.
    if (c.payoutFrames.empty()) {
      EXPECT_EQ(c.newTextFrames, 0);
    }
    EXPECT_EQ(c.steadyAllocations, 0) << "over 300 frames";
    ExpectOnlyPayoutFramesWrite(c);
  }
}

}  // namespace
}  // namespace vz
