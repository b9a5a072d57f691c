// The recording in a real room scene: a category tap starts the countdown at its worked start
// time, the clapperboard shortens it, pauses, scene changes and restarts catch it up, the stage
// comes back on entry, and the room's sheet shows its rows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/production/recording_timer.h"
#include "game/production/room_sheets.h"
#include "game/state/pref_keys.h"
#include "platform/clock.h"
#include "platform/internal.h"
#include "platform/localization.h"
#include "tests/game_flow/flow_fixture.h"

namespace vz::test {
namespace {

// Runs a recording inside a booted room scene and checks it through what the scene exposes: the
// timer's value, the panels that are active, the texts and the stored preferences. Tests that
// depend on durations or saved flags write them first, then EnterRoom saves the player and boots
// the room, and StartRecording taps through the category list. From there a test runs frames,
// moves the fake clock, or swaps or restarts the scene. Preferences outlive the scene and the
// runtime, so they carry a recording across those breaks.
class RecordingRoomTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // Loaded after the base fixture is up; TheTappedCategoryIsTheOneRecorded compares a label with
    // a phrase from this set and requires it to be non-empty.
    platform_detail::LoadPhrases(VERAVOZ_SOURCE_DIR "/data", "it");  // the shipped phrases
  }
  // Every room's timer base: category c takes `bases[c]` seconds.
  void TimerBases(int room, std::array<int, 7> bases) {
    // The array index is the category number used by SelectedCategory: 0 is intrattenimento, 5
    // fitness, 6 cucina. With {100, 200, 300, 400, 500, 600, 700}, fitness therefore gets 600.
    std::string json = R"({"timerBaseCategorie": [{"intrattenimento": )" +
                       std::to_string(bases[0]) + R"(, "voiceOver": )" + std::to_string(bases[1]) +
                       R"(, "challenge": )" + std::to_string(bases[2]) + R"(, "ballo": )" +
                       std::to_string(bases[3]) + R"(, "videogiochi": )" +
                       std::to_string(bases[4]) + R"(, "fitness": )" + std::to_string(bases[5]) +
                       R"(, "cucina": )" + std::to_string(bases[6]) + "}]}";
    // Tests call this before EnterRoom, so the file is in place when the scene boots.
    WriteFile(shipped() + "/" + TimerBaseAssetName(room), json);
  }
  void EnterRoom(int room, PlayerDataClass r = {}) {
    // The nickname and room level given by the caller are overwritten, so a test sets only the
    // other fields; the top bar test relies on "Rec".
    r.nickname = "Rec";
    r.roomLevel = room;
    WriteSave(r);
    PlayerPrefs::SetInt(pref::TermsAccettati, 1);
    BootScene("Room" + std::to_string(room));
    // Two frames have already run when a test gets control, so values restored on entry have
    // counted down a little and are compared with a tolerance.
    Frames(2);
  }

  // Any object of the scene by name, inactive ones included.
  static GameObject* Named(std::string_view name) {
    GameObject* found = nullptr;
    // A std::function, not a plain auto lambda, because the body calls itself through the captured
    // name.
    std::function<void(Transform&)> visit = [&](Transform& t) {
      // Ends the walk once something matched; without it a later sibling of the same name would
      // replace the first match.
      if (found) return;
      if (t.gameObject().name() == name) {
        found = &t.gameObject();
        return;
      }
      for (size_t i = 0; i < t.childCount(); ++i) visit(t.GetChild(i));
    };
    for (GameObject* root : SceneManager::RootObjects()) visit(root->transform());
    return found;
  }
  // Throws on a missing name, so the test fails with that name instead of dereferencing null. Only
  // the object is checked: callers that go on to a component must name an object that carries it.
  static GameObject& Must(std::string_view name) {
    GameObject* g = Named(name);
    if (!g) throw std::runtime_error("no object " + std::string(name));
    return *g;
  }
  static void Tap(std::string_view name) { Must(name).GetComponent<Button>()->Click(); }
  static VlipTimerV2& Timer() { return *Must("VlipTimerObject").GetComponent<VlipTimerV2>(); }
  // With a child name, the Text is looked up below the object. The sheet's rows need this, as they
  // share child names such as "GuadagniText" and a search of the whole scene would stop at the
  // first row.
  static std::string TextOf(std::string_view object, std::string_view child = {}) {
    GameObject& g = Must(object);
    GameObject* t = child.empty() ? &g : &g.transform().Find(child)->gameObject();
    return t->GetComponent<Text>()->text;
  }
  // Runs no frame after the category tap, so a test can read the exact start value before the
  // countdown takes anything off.
  void StartRecording(std::string_view entry = "IntrattenimentoBTN") {
    Tap("RecordButton");
    Frames(1);
    Tap(entry);
  }
  // Sends the runtime to the background, moves the fake clock and brings it back without running a
  // frame, so any drop in the timer comes from the catch-up alone. Negative seconds move the clock
  // back. A failed ASSERT here leaves only this helper, not the calling test.
  void Away(double seconds) {
    runtime_->SetFocus(false);
    runtime_->SetPaused(true);
    ASSERT_TRUE(Fakes::AdvanceClock(seconds));
    runtime_->SetPaused(false);
    runtime_->SetFocus(true);
  }
};

// The window draws canvases by sorting order, one order in hierarchy order (a stable sort of
// the canvases as found), and a canvas's own objects in hierarchy order.
bool DrawnOver(const GameObject& a, const GameObject& b) {
  // A different sorting order decides at once; the position in the hierarchy matters only between
  // equal orders.
  const int oa = UI::SortingOrderOf(a), ob = UI::SortingOrderOf(b);
  if (oa != ob) return oa > ob;
  // Positions are counted parent first, then children in order, so a parent at 4 with its first
  // child at 5 means the child is drawn over it. An object not reached keeps -1 and loses to one
  // that was; an object is never over itself.
  int at = 0, ia = -1, ib = -1;
  std::function<void(const Transform&)> visit = [&](const Transform& t) {
    // Compared by address, so objects sharing a name are not confused.
    if (&t.gameObject() == &a) ia = at;
    if (&t.gameObject() == &b) ib = at;
    ++at;
    for (size_t i = 0; i < t.childCount(); ++i) visit(t.GetChild(i));
  };
  for (GameObject* root : SceneManager::RootObjects()) visit(root->transform());
  return ia > ib;
}

// Before the first vlip the hints point at the room's controls, over the room's own panels;
// every panel opened over the room covers them while it is open, and keeps its own stacking.
TEST_F(RecordingRoomTest, PanelsOverTheRoomCoverTheFirstVlipHints) {
  PlayerDataClass r;
  r.coins = 500;
  r.entertainmentLevel = r.smartphoneLevel = r.internetLevel = 1;
  EnterRoom(1, r);
  ASSERT_TRUE(Must("NewVliptutorialTab").activeInHierarchy());
  const char* hints[] = {"NewVliptutorialTab", "RegistraNuovoVlipTab", "InRegistrazioneTabTutorial",
                         "RewardTutorialTab"};
  const char* over[] = {"UpgradeTabPanel",
                        "RoomUnlockPanel",
                        "SmartphonePanel",
                        "CucinaPanel",
                        "MoneteInsufficientiPanel",
                        "CategoriaDaSbloccarePanel",
                        "OfflineRewardsPanel",
                        "SettingsPanel",
                        "ExitPanel"};
  // Every hint is paired with every panel, 36 pairs in all. Must also finds inactive objects, so
  // the stacking is checked without opening a panel.
  for (const char* hint : hints)
    for (const char* panel : over)
      EXPECT_TRUE(DrawnOver(Must(panel), Must(hint))) << panel << " over " << hint;
  // What each hint points at stays under it.
  const std::pair<const char*, const char*> pointed[] = {
      {"NewVliptutorialTab", "RecordButton"},
      {"RegistraNuovoVlipTab", "CategoryListPanel"},
      {"InRegistrazioneTabTutorial", "NewVlipPanel"},
      {"RewardTutorialTab", "RewardVlipPanel"}};
  for (const auto& [hint, target] : pointed)
    EXPECT_TRUE(DrawnOver(Must(hint), Must(target))) << hint << " over " << target;
  // The extra coins over what sends there; offline earnings over the economy; settings on top.
  const std::pair<const char*, const char*> stacked[] = {
      {"MoneteInsufficientiPanel", "UpgradeTabPanel"},
      {"MoneteInsufficientiPanel", "RoomUnlockPanel"},
      {"OfflineRewardsPanel", "MoneteInsufficientiPanel"},
      {"SettingsPanel", "OfflineRewardsPanel"}};
  // The pairs form a chain: settings over offline rewards, over the missing coins panel, over the
  // upgrade and unlock panels. That order carries through, so settings ends up over the other
  // four.
  for (const auto& [top, under] : stacked)
    EXPECT_TRUE(DrawnOver(Must(top), Must(under))) << top << " over " << under;
}

struct StartCase {
  int internet;
  // Seconds on the timer right after the tap, before a frame has run; it may be zero or negative.
  float start;
  const char* firstFrame;
};
class CountdownStart : public RecordingRoomTest, public testing::WithParamInterface<StartCase> {};

TEST_P(CountdownStart, StartsFromTheBaseLessTheInternetLevel) {
  TimerBases(1, {300, 300, 300, 300, 300, 300, 300});
  PlayerDataClass r;
  r.internetLevel = GetParam().internet;
  EnterRoom(1, r);
  StartRecording();
  // No frame has run since the tap, so the value is still exact. The panels below have switched
  // within the tap itself.
  EXPECT_FLOAT_EQ(Timer().timeValue, GetParam().start);
  EXPECT_TRUE(Must("NewVlipPanel").activeSelf());
  EXPECT_FALSE(Must("CategoryListPanel").activeSelf());
  Frames(1);
  EXPECT_EQ(TextOf("TimerText"), GetParam().firstFrame);
  // A positive start keeps the recording flag set; otherwise the first frame already hands over to
  // the result.
  if (GetParam().start > 0) {
    EXPECT_EQ(PlayerPrefs::GetInt(pref::InRec), 1);
    EXPECT_FALSE(Must("RewardVlipPanel").activeSelf());
  } else {
    // At 0 or below the result replaces the panel on the next frame.
    EXPECT_EQ(PlayerPrefs::GetInt(pref::InRec), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(pref::InReward), 1);
    EXPECT_TRUE(Must("RewardVlipPanel").activeSelf());
    EXPECT_FALSE(Must("NewVlipPanel").activeSelf());
    EXPECT_FALSE(Must("VlipTimerObject").activeSelf());
  }
}
// Each internet level takes one percent off the base of 300: level 20 leaves 300 * 0.80 = 240,
// level 100 leaves 0 and level 150 gives -150. The text drops fractions, so one frame into 240 it
// reads 03:59, and a negative value reads 00:00.
INSTANTIATE_TEST_SUITE_P(Cases, CountdownStart,
                         testing::Values(StartCase{20, 240, "03:59"}, StartCase{0, 300, "04:59"},
                                         StartCase{100, 0, "00:00"},
                                         StartCase{150, -150, "00:00"}));

TEST_F(RecordingRoomTest, TheTappedCategoryIsTheOneRecorded) {
  // Seven different bases, so the value on the timer tells which category was used.
  TimerBases(8, {100, 200, 300, 400, 500, 600, 700});
  // Starts from another category, so the 5 expected below can only come from the tap.
  PlayerPrefs::SetInt(pref::SelectedCategory, 3);
  PlayerDataClass unlocked;
  unlocked.fitnessLevel = 1;  // a category records once its first level is bought
  EnterRoom(8, unlocked);
  StartRecording("FitnessBTN");
  EXPECT_EQ(PlayerPrefs::GetInt(pref::SelectedCategory), 5);
  EXPECT_FLOAT_EQ(Timer().timeValue, 600);
  Frames(1);
  const std::string fitness = Localization::Get("FitnessNomeUpgradeTab");
  // Without this, a missing phrase could match an empty label and the next check would prove
  // nothing.
  EXPECT_FALSE(fitness.empty());
  EXPECT_EQ(TextOf("CategoryText"), fitness);
}

TEST_F(RecordingRoomTest, ClapperboardTakesHalfASecondWhileMoreThanThreeRemain) {
  TimerBases(1, {60, 60, 60, 60, 60, 60, 60});
  EnterRoom(1);
  StartRecording();
  Frames(1);
  VlipTimerV2& timer = Timer();
  // In this body Tap now names the struct and hides the fixture's helper, so the button is clicked
  // directly.
  struct Tap {
    float before, after;
  };
  // The limit is strict: 3.0 stays 3.0, while 3.2 is still above it and drops to 2.7, below three.
  // No frame runs between setting the value and reading it, so the countdown has no part in the
  // result.
  for (Tap t : {Tap{30, 29.5f}, Tap{3.2f, 2.7f}, Tap{3.0f, 3.0f}, Tap{1, 1}}) {
    timer.timeValue = t.before;
    Must("ClapperBoardButton").GetComponent<Button>()->Click();
    EXPECT_FLOAT_EQ(timer.timeValue, t.after) << "tap at " << t.before;
  }
}

TEST_F(RecordingRoomTest, ClapperboardStickSwingsAndRestsAtZeroWhenHidden) {
  TimerBases(1, {60, 60, 60, 60, 60, 60, 60});
  EnterRoom(1);
  StartRecording();
  Seconds(0.9f);
  Transform& stick = Must("ClapperBoardBottom").transform();
  EXPECT_GT(stick.localEulerAngles().z, 15);
  EXPECT_LE(stick.localEulerAngles().z, 25.01f);
  // The angle is read with no frame in between, so hiding the panel must itself put the stick back
  // to zero.
  Must("NewVlipPanel").SetActive(false);
  EXPECT_NEAR(stick.localEulerAngles().z, 0, 1e-3);
  EXPECT_TRUE(Logged("resetto posizione clapperBoard"));
}

// Open, the stick is one straight striped bar: every stripe turned as the stick and laid
// end to end along it; and it stays below the hint over the board.
TEST_F(RecordingRoomTest, TheOpenStickIsOneStraightBarClearOfTheHint) {
  TimerBases(1, {60, 60, 60, 60, 60, 60, 60});
  EnterRoom(1);
  StartRecording();
  Seconds(1.1f);  // fully open
  Transform& stick = Must("ClapperBoardBottom").transform();
  const float open = stick.localEulerAngles().z;
  ASSERT_NEAR(open, 25, 0.01f);
  const float rad = open * 3.14159265f / 180;
  const Rect hint = Must("ClapperHint").GetComponent<RectTransform>()->CanvasRect();
  // Makes sure there are neighbours to compare; with no stripes the loop would pass without
  // checking anything.
  ASSERT_GT(stick.childCount(), 2u);
  for (size_t i = 0; i < stick.childCount(); ++i) {
    Transform& stripe = stick.GetChild(i);
    EXPECT_NEAR(stripe.localEulerAngles().z, open, 0.01f) << i;
    if (i > 0) {
      // The direction from one stripe's position to the next must be the bar's own angle; stripes
      // that were turned but left in a level row would fail here.
      const Vector3 step = stripe.localPosition - stick.GetChild(i - 1).localPosition;
      EXPECT_NEAR(std::atan2(step.y, step.x), rad, 1e-3f) << i;
    }
    // The stripe's corners, turned, stay under the hint (canvas y down).
    const auto* rt = stripe.gameObject().GetComponent<RectTransform>();
    const Rect r = rt->CanvasRect();
    const Vector2 c = r.center();
    const float hw = r.w / 2, hh = r.h / 2;
    for (float sx : {-1.f, 1.f})
      for (float sy : {-1.f, 1.f}) {
        // A corner's rise above the centre is subtracted because canvas y grows downwards. At 25
        // degrees, a half width of 10 and a half height of 5 put the highest corner 10 * 0.423 + 5
        // * 0.906, about 8.8, above the centre.
        const float y = c.y - (sx * hw * std::sin(rad) + sy * hh * std::cos(rad));
        // The hint's bottom edge is y + h, so a larger y lies below it.
        EXPECT_GT(y, hint.y + hint.h) << "stripe " << i << " reaches into the hint";
      }
  }
}

// The stripes are laid out again only when the stick has turned: through the swing, the rests
// open and shut and the next swing they always stand as the stick does.
TEST_F(RecordingRoomTest, TheStripesFollowTheStickThroughItsRestsAndSwings) {
  TimerBases(1, {60, 60, 60, 60, 60, 60, 60});
  EnterRoom(1);
  StartRecording();
  Transform& stick = Must("ClapperBoardBottom").transform();
  ASSERT_GT(stick.childCount(), 2u);
  auto stripesFollow = [&](const std::string& when) {
    const float angle = stick.localEulerAngles().z;
    const float rad = angle * 3.14159265f / 180;
    for (size_t i = 0; i < stick.childCount(); ++i) {
      const Transform& stripe = stick.GetChild(i);
      // The remainder folds the difference into -180 to 180, so 359.995 against 0 counts as -0.005
      // and not as nearly a full turn.
      EXPECT_NEAR(std::remainder(stripe.localEulerAngles().z - angle, 360.0f), 0, 0.01f)
          << when << " stripe " << i;
      if (i > 0) {
        const Vector3 step = stripe.localPosition - stick.GetChild(i - 1).localPosition;
        EXPECT_NEAR(std::atan2(step.y, step.x), rad, 1e-3f) << when << " stripe " << i;
      }
    }
  };
  // Half open, resting open, closing, resting shut, then the next swing (the animation repeats).
  const std::pair<float, const char*> steps[] = {
      {0.5f, "opening"}, {0.6f, "open"}, {0.3f, "still open"}, {0.6f, "closing"},
      {0.6f, "shut"},    {0.2f, "still shut"}, {0.6f, "next swing"}};
  bool turned = false;
  float last = stick.localEulerAngles().z;
  for (const auto& [seconds, when] : steps) {
    Seconds(seconds);
    // Records whether the stick moved by more than one degree between two checks. If it stood
    // still throughout, the stripes would agree with it trivially.
    turned |= std::fabs(stick.localEulerAngles().z - last) > 1;
    last = stick.localEulerAngles().z;
    stripesFollow(when);
  }
  EXPECT_TRUE(turned);
}

TEST_F(RecordingRoomTest, ClapperboardSqueezesOnATapOnceAtATime) {
  TimerBases(1, {60, 60, 60, 60, 60, 60, 60});
  EnterRoom(1);
  StartRecording();
  Frames(1);
  Transform& board = Must("ClapperBoard").transform();
  Must("ClapperBoardButton").GetComponent<Button>()->Click();
  Seconds(0.05f);
  EXPECT_NEAR(board.localScale.x, 0.8f, 1e-3);
  Must("ClapperBoardButton").GetComponent<Button>()->Click();  // within the effect: ignored
  // Now 0.15 seconds after the first tap: the scale is back to 1, so the second tap neither
  // restarted nor prolonged the squeeze.
  Seconds(0.1f);
  EXPECT_NEAR(board.localScale.x, 1, 1e-3);
  // A second look later on, which would catch a squeeze that had been queued and not dropped.
  Seconds(0.1f);
  EXPECT_NEAR(board.localScale.x, 1, 1e-3);
  EXPECT_NEAR(board.localScale.z, 1, 1e-3);
}

struct AwayCase {
  float remaining;
  double away;
  bool ends;
};
class PauseCatchUp : public RecordingRoomTest, public testing::WithParamInterface<AwayCase> {};

TEST_P(PauseCatchUp, AReturnTakesTheWholeTimeAwayOff) {
  // Only category 0 gets a base, as StartRecording taps that one by default. Its 20000 seconds lie
  // above the largest remaining time the cases set.
  TimerBases(1, {20000, 0, 0, 0, 0, 0, 0});
  EnterRoom(1);
  StartRecording();
  Frames(1);
  Timer().timeValue = GetParam().remaining;
  Away(GetParam().away);
  // May be negative: 120 remaining less 200 away gives -80, and the result then appears on the
  // next frame.
  const float expected = GetParam().remaining - static_cast<float>(GetParam().away);
  EXPECT_NEAR(Timer().timeValue, expected, 1.0f);  // whole seconds measured
  Frames(1);
  EXPECT_EQ(Must("RewardVlipPanel").activeSelf(), GetParam().ends);
}
// The long cases make sure that whole hours count: 12000 - 10800 leaves 1200 and goes on
// recording, while 12000 - 14400 is -2400 and ends it.
INSTANTIATE_TEST_SUITE_P(Cases, PauseCatchUp,
                         testing::Values(AwayCase{120, 50, false}, AwayCase{120, 200, true},
                                         AwayCase{12000, 3 * 3600, false},
                                         AwayCase{12000, 4 * 3600, true}));

TEST_F(RecordingRoomTest, AClockMovedBackTakesNothingOff) {
  TimerBases(1, {600, 0, 0, 0, 0, 0, 0});
  EnterRoom(1);
  StartRecording();
  Frames(1);
  Timer().timeValue = 120;
  // The clock now reads earlier than at the pause. The timer must stay at exactly 120, neither
  // gaining the 100 seconds nor losing them.
  Away(-100);
  EXPECT_FLOAT_EQ(Timer().timeValue, 120);
}

TEST_F(RecordingRoomTest, LeavingTheRoomStoresTheTimeAndTheNextEntryCatchesUp) {
  TimerBases(1, {600, 0, 0, 0, 0, 0, 0});
  EnterRoom(1);
  StartRecording();
  Frames(1);
  Timer().timeValue = 100;
  SceneManager::LoadScene("1_Room_Guardaroba");
  Frames(2);
  ASSERT_EQ(SceneManager::GetActiveSceneName(), "1_Room_Guardaroba");
  EXPECT_NEAR(PlayerPrefs::GetFloat(pref::TimeValue), 100, 0.05f);
  EXPECT_FALSE(PlayerPrefs::GetString(pref::DateQuit).empty());
  // Time passes while another scene is active and the room's timer does not exist, so only the
  // stored value and date can account for it.
  ASSERT_TRUE(Fakes::AdvanceClock(30));
  SceneManager::LoadScene("Room1");
  Frames(2);
  ASSERT_EQ(SceneManager::GetActiveSceneName(), "Room1");
  EXPECT_TRUE(Must("NewVlipPanel").activeSelf());
  // 100 stored less 30 away is 70; the tolerance covers an absence measured in whole seconds plus
  // the frames run since.
  EXPECT_NEAR(Timer().timeValue, 70, 1.1f);
  // The date is cleared once used; left in place, a later entry could take the same absence off
  // again.
  EXPECT_TRUE(PlayerPrefs::GetString(pref::DateQuit).empty());  // measured once
}

TEST_F(RecordingRoomTest, QuittingStoresTheTimeAndARestartCatchesUp) {
  TimerBases(1, {600, 0, 0, 0, 0, 0, 0});
  EnterRoom(1);
  StartRecording();
  Frames(1);
  Timer().timeValue = 300;
  runtime_->Quit();
  // Destroys the runtime, so the boot below starts anew and has just the stored preferences and
  // save to go on.
  runtime_.reset();
  EXPECT_NEAR(PlayerPrefs::GetFloat(pref::TimeValue), 300, 0.05f);
  ASSERT_TRUE(Fakes::AdvanceClock(120));
  BootScene("Room1");
  Frames(1);
  EXPECT_TRUE(Must("NewVlipPanel").activeSelf());
  EXPECT_NEAR(Timer().timeValue, 180, 1.1f);
}

struct RestoreCase {
  int inRec, inReward;
  bool recording, result;
};
class StageRestore : public RecordingRoomTest, public testing::WithParamInterface<RestoreCase> {};

TEST_P(StageRestore, EntryShowsTheStageOfTheFlags) {
  TimerBases(1, {600, 0, 0, 0, 0, 0, 0});
  // Flags, time and date are written before the room boots, since entry is what reads them. 100
  // seconds stored and a date 30 seconds old should give about 70.
  PlayerPrefs::SetInt(pref::InRec, GetParam().inRec);
  PlayerPrefs::SetInt(pref::InReward, GetParam().inReward);
  PlayerPrefs::SetFloat(pref::TimeValue, 100);
  PlayerPrefs::SetString(pref::DateQuit,
                         Clock::FormatLocal(Clock::Now() - std::chrono::seconds(30)));
  EnterRoom(1);
  EXPECT_EQ(Must("NewVlipPanel").activeSelf(), GetParam().recording);
  EXPECT_EQ(Must("RewardVlipPanel").activeSelf(), GetParam().result);
  if (GetParam().recording) {
    EXPECT_NEAR(Timer().timeValue, 70, 1.2f);
  }
}
// With both flags set neither panel is shown; the stage comes back only when exactly one of them
// is set.
INSTANTIATE_TEST_SUITE_P(Cases, StageRestore,
                         testing::Values(RestoreCase{0, 0, false, false},
                                         RestoreCase{1, 0, true, false},
                                         RestoreCase{0, 1, false, true},
                                         RestoreCase{1, 1, false, false}));

TEST_F(RecordingRoomTest, AnUnreadableDateQuitCountsAsMissing) {
  TimerBases(1, {600, 0, 0, 0, 0, 0, 0});
  PlayerPrefs::SetInt(pref::InRec, 1);
  PlayerPrefs::SetFloat(pref::TimeValue, 100);
  // Text that does not parse as a date: no absence can be measured, so the stored 100 seconds stay
  // as they are.
  PlayerPrefs::SetString(pref::DateQuit, "mercoledì 23 dicembre");
  EnterRoom(1);
  EXPECT_TRUE(Logged("DateQuit non leggibile"));
  EXPECT_NEAR(Timer().timeValue, 100, 0.1f);
  // The bad date is logged but not as an error. The streamed front() is evaluated only when the
  // check fails, so it never touches an empty list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(RecordingRoomTest, SheetRowsShowCoinsAndTimeOfTheRoomsCategories) {
  TimerBases(2, {300, 300, 300, 300, 300, 300, 300});
  // Only two categories are given coins, which makes the others rows that this room does not
  // offer.
  WriteFile(shipped() + "/result_ranges_room2.json",
            R"({"intrattenimento": [{"minCoinsIntrattenimento": 50}],
                "voiceOver": [{"minCoinsVoiceOver": 7}]})");
  PlayerDataClass r;
  r.internetLevel = 20;
  r.entertainmentLevel = 10;
  r.voiceOver = 3;
  r.danceLevel = 4;
  r.kitchenLevel = 2;
  EnterRoom(2, r);
  Tap("RecordButton");
  Frames(1);
  // Coins grow with the category's level: 50 at level 10 shows 55, and 7 at level 3 still shows 7,
  // which fits one percent a level in whole coins.
  EXPECT_EQ(TextOf("RowIntrattenimentoBTN", "GuadagniText"), "55");
  EXPECT_EQ(TextOf("RowVoiceOverBTN", "GuadagniText"), "7");
  // 300 less 20 percent is 240. Nothing counts down on the sheet, so it reads a full 04:00 where a
  // running recording shows 03:59 after a frame.
  EXPECT_EQ(TextOf("RowIntrattenimentoBTN", "TimerValueText"), "04:00 sec");
  EXPECT_EQ(TextOf("RowVoiceOverBTN", "TimerValueText"), "04:00 sec");
  // Every level shows, offered or not; rows the room does not offer stay locked.
  EXPECT_EQ(TextOf("RowIntrattenimentoBTN", "LevelText"), "10");
  EXPECT_EQ(TextOf("RowBalloBTN", "LevelText"), "4");
  EXPECT_EQ(TextOf("RowCucinaBTN", "LevelText"), "2");
  EXPECT_EQ(TextOf("RowBalloBTN", "GuadagniText"), "-");
  EXPECT_FALSE(Must("BalloBTN").GetComponent<Button>()->IsInteractable());
  EXPECT_TRUE(Must("VoiceOverBTN").GetComponent<Button>()->IsInteractable());
}

TEST_F(RecordingRoomTest, SheetAtAnInternetLevelPastTheBaseShowsZero) {
  TimerBases(1, {300, 300, 300, 300, 300, 300, 300});
  PlayerDataClass r;
  r.internetLevel = 150;
  EnterRoom(1, r);
  Tap("RecordButton");
  Frames(1);
  // 300 less 150 percent would be -150; the sheet shows zero instead of a negative time.
  EXPECT_EQ(TextOf("RowIntrattenimentoBTN", "TimerValueText"), "00:00 sec");
}

TEST_F(RecordingRoomTest, SheetStopsAtACategoryItsAssetLacks) {
  TimerBases(2, {300, 300, 300, 300, 300, 300, 300});
  // Leaves out voiceOver, the category right after the first, so the filling stops after one row.
  WriteFile(shipped() + "/result_ranges_room2.json",
            R"({"intrattenimento": [{"minCoinsIntrattenimento": 50}]})");
  PlayerDataClass r;
  r.danceLevel = 4;
  EnterRoom(2, r);
  Tap("RecordButton");
  Frames(1);
  // The row before the gap keeps its coins, and at level 0 they are the plain 50.
  EXPECT_EQ(TextOf("RowIntrattenimentoBTN", "GuadagniText"), "50");
  EXPECT_EQ(TextOf("RowVoiceOverBTN", "GuadagniText"), "");
  // The save has dance level 4, so "0" shows that the levels are written after the coins and were
  // skipped.
  EXPECT_EQ(TextOf("RowBalloBTN", "LevelText"), "0");  // the level texts are not reached
  EXPECT_TRUE(Logged("voiceOver: missing or empty"));
}

TEST_F(RecordingRoomTest, OpeningTheListScrollsItBackToTheTop) {
  TimerBases(8, {300, 300, 300, 300, 300, 300, 300});
  EnterRoom(8);
  Tap("RecordButton");
  Frames(1);
  ScrollRect& scroll = *Must("CategoryScroll").GetComponent<ScrollRect>();
  scroll.verticalNormalizedPosition = 0.2f;
  // Hidden directly and not through the close control, so the scroll position can only be reset by
  // the opening.
  Must("CategoryListPanel").SetActive(false);
  Frames(1);
  Tap("RecordButton");
  // 1 is the top of the list. No frame runs after the tap, so the reset belongs to the tap itself.
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition, 1);
}

// The list's box starts a whole canvas below its place and slides up, at any window size.
TEST_F(RecordingRoomTest, TheListSlidesInFromBelowTheCanvasInASmallWindow) {
  TimerBases(1, {300, 300, 300, 300, 300, 300, 300});
  EnterRoom(1);
  // The window is made smaller after entry, yet the distances below stay at 1920, as they are
  // canvas units and not window pixels.
  runtime_->SetScreenSize({540, 960});
  Tap("RecordButton");
  Transform& box = Must("CategoryListPanel").transform().Find("Box")->gameObject().transform();
  // Read before a frame has run, so this is the slide's starting point: 15 - 1920 = -1905.
  EXPECT_FLOAT_EQ(box.localPosition.y, 15 - 1920);
  Seconds(0.7f);
  EXPECT_NEAR(box.localPosition.y, 0, 1e-3);
  // The close control slides it out by a whole canvas, then hides it.
  Tap("CloseListButton");
  Seconds(0.6f);
  // Both ends are checked: the box has gone the full distance down and the panel is then inactive.
  EXPECT_NEAR(box.localPosition.y, -1920, 1e-3);
  EXPECT_FALSE(Must("CategoryListPanel").activeSelf());
}

TEST_F(RecordingRoomTest, TopBarShowsFollowersInShortForm) {
  TimerBases(1, {300, 300, 300, 300, 300, 300, 300});
  PlayerDataClass r;
  // 123456 is 123.456 thousand, rounded to one decimal and written with a comma: "123,5K".
  r.followers = 123456;
  EnterRoom(1, r);
  EXPECT_EQ(TextOf("FollowersText"), "123,5K");
  EXPECT_EQ(TextOf("NicknameText"), "Rec");
}

}  // namespace
}  // namespace vz::test
