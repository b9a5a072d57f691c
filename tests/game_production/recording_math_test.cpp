// The recording's arithmetic: countdown start times, the display, the sheet rows, the
// clapperboard's turn, the absence measured from "DateQuit", and the stage and hint tables.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "game/production/category_choice.h"
#include "game/production/recording_timer.h"
#include "game/production/room_sheets.h"
#include "game/production/tutorial.h"
#include "platform/clock.h"
#include "platform/fakes.h"
#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// `internet` is a level read as a percentage: the expected time is base - base * internet / 100,
// so 300 at level 20 loses 60 and leaves 240.
struct StartCase {
  float base, internet, expected;
};
class RecordingStart : public testing::TestWithParam<StartCase> {};
TEST_P(RecordingStart, TakesOnePercentOfTheBaseOffPerInternetLevel) {
  const StartCase c = GetParam();
  EXPECT_FLOAT_EQ(RecordingSeconds(c.base, c.internet), c.expected);
}
// The result is not clamped: level 100 reaches 0 and level 150 goes on to -150. The display
// functions tested below are what turn a negative time into 00:00.
INSTANTIATE_TEST_SUITE_P(Cases, RecordingStart,
                         testing::Values(StartCase{300, 20, 240}, StartCase{300, 0, 300},
                                         StartCase{300, 100, 0}, StartCase{300, 150, -150},
                                         StartCase{20, 0, 20}, StartCase{20, 10, 18},
                                         StartCase{0, 30, 0}));

// One time in seconds with both of its texts; the sheet's text is the countdown's followed by "
// sec".
struct ShowCase {
  float seconds;
  const char* countdown;
  const char* sheet;
};
class TimeDisplay : public testing::TestWithParam<ShowCase> {};
TEST_P(TimeDisplay, ShowsWholeMinutesAndSecondsNeverBelowZero) {
  const ShowCase c = GetParam();
  EXPECT_EQ(CountdownText(c.seconds), c.countdown);
  EXPECT_EQ(SheetTimeText(c.seconds), c.sheet);
}
// Fractions are cut, not rounded: 125.7 becomes 125 = 2 * 60 + 5, and 59.99 stays at 00:59.
// Minutes never roll over into hours, so 9200 = 153 * 60 + 20 shows three minute digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeDisplay,
    testing::Values(ShowCase{125.7f, "02:05", "02:05 sec"}, ShowCase{59.99f, "00:59", "00:59 sec"},
                    ShowCase{0, "00:00", "00:00 sec"}, ShowCase{6000, "100:00", "100:00 sec"},
                    ShowCase{240, "04:00", "04:00 sec"}, ShowCase{300, "05:00", "05:00 sec"},
                    ShowCase{-150, "00:00", "00:00 sec"}, ShowCase{-0.01f, "00:00", "00:00 sec"},
                    ShowCase{0.5f, "00:00", "00:00 sec"}, ShowCase{9200, "153:20", "153:20 sec"}));

// The parameterized suite above registers as Cases/TimeDisplay, so this plain test can use the
// same name without clashing with the fixture.
TEST(TimeDisplay, NotANumberOrHugeStaysInItsBuffer) {
  char buf[16];
  EXPECT_EQ(FormatCountdown(std::numeric_limits<float>::quiet_NaN(), buf), 5);
  EXPECT_STREQ(buf, "00:00");
  // The largest float has far more minute digits than 16 bytes can hold. The return value must be
  // the length really stored, at most 15 plus the terminator, not the length the full text would
  // have had.
  const int n = FormatCountdown(std::numeric_limits<float>::max(), buf);
  EXPECT_LE(n, 15);
  EXPECT_EQ(std::string(buf).size(), static_cast<size_t>(n));
}

struct CoinsCase {
  float minCoins;
  int level;
  const char* shown;
};
class SheetCoinsRow : public testing::TestWithParam<CoinsCase> {};
TEST_P(SheetCoinsRow, RaisesOnePercentPerLevelRoundedDown) {
  const CoinsCase c = GetParam();
  EXPECT_EQ(SheetCoinsText(SheetCoins(c.minCoins, c.level)), c.shown);
}
// The raise is a percentage of the minimum, and the fraction is dropped: 7 at level 3 is 7.21 and
// shows 7, while 199 at level 1 is 200.99 and shows 200.
INSTANTIATE_TEST_SUITE_P(Cases, SheetCoinsRow,
                         testing::Values(CoinsCase{50, 10, "55"}, CoinsCase{7, 3, "7"},
                                         CoinsCase{7, 0, "7"}, CoinsCase{199, 1, "200"},
                                         CoinsCase{1000, 100, "2000"}, CoinsCase{0, 50, "0"}));

// Read again and again (the last full read is kept), each text and count still gives what a
// first read of it gives: the same text twice, fewer and more categories of it, a broken text
// between, another text, and the first one once more.
TEST(RoomSheet, EachReadGivesWhatTheTextSaysAsItStandsThen) {
  const std::string a =
      R"({"intrattenimento": [{"minCoinsIntrattenimento": 50}],
          "voiceOver": [{"minCoinsVoiceOver": 70}], "sfida": [{"minCoinsSfida": 9}]})";
  // Every value differs from the first text's by one, so coins left over from the other text would
  // fail the comparison.
  const std::string b =
      R"({"intrattenimento": [{"minCoinsIntrattenimento": 51}],
          "voiceOver": [{"minCoinsVoiceOver": 71}], "sfida": [{"minCoinsSfida": 10}]})";
  // A null `text` stands for the broken JSON. The order of the cases matters, since each one runs
  // against whatever the reads before it left behind.
  struct Case {
    const std::string* text;
    int count;
    bool ok;
    int filled;
    std::array<float, 3> coins;  // the first `filled` are checked
  } cases[] = {{&a, 3, true, 3, {50, 70, 9}}, {&a, 3, true, 3, {50, 70, 9}},
               {&a, 1, true, 1, {50, 0, 0}},  {&a, 2, true, 2, {50, 70, 0}},
               {nullptr, 2, false, 0, {}},    {&a, 3, true, 3, {50, 70, 9}},
               {&b, 3, true, 3, {51, 71, 10}}, {&a, 3, true, 3, {50, 70, 9}},
               {&a, 0, true, 0, {}}};
  const std::string broken = "{\"intrattenimento\": [";
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    std::array<float, 7> coins{};
    // -1 marks slots the read must leave alone. After a full read of three, asking for one
    // category must fill only slot 0, even though the other two are already known.
    coins.fill(-1);
    int filled = -1;
    std::string error;
    EXPECT_EQ(ReadSheetMinCoins(c.text ? *c.text : broken, c.count, coins, filled, &error), c.ok)
        << "case " << k;
    EXPECT_EQ(filled, c.filled) << "case " << k;
    EXPECT_EQ(error.empty(), c.ok) << "case " << k << ": " << error;
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(coins[static_cast<size_t>(i)], i < c.filled ? c.coins[static_cast<size_t>(i)] : -1)
          << "case " << k << ", category " << i;
  }
}

TEST(RoomSheet, RoomsOfferTheirCategoriesRoomSixNone) {
  // Indexed by room number. Rooms 0 and 9 lie outside the range and offer nothing; room 6 repeats
  // room 5's count, because it adds no category of its own.
  const int expected[10] = {0, 1, 2, 3, 4, 5, 5, 6, 7, 0};
  for (int room = 0; room <= 9; ++room)
    EXPECT_EQ(CategoriesInRoom(room), expected[room]) << "room " << room;
}

TEST(RoomSheet, ReadsMinimumCoinsUpToTheFirstMissingCategory) {
  std::array<float, 7> coins{};
  int filled = -1;
  std::string error;
  // `voiceOver` is present but empty, which counts as missing. Reading stops there with one
  // category filled, although `sfida` after it is sound.
  const std::string asset =
      R"({"intrattenimento": [{"minCoinsIntrattenimento": 50}], "voiceOver": [],
          "sfida": [{"minCoinsSfida": 9}]})";
  EXPECT_FALSE(ReadSheetMinCoins(asset, 3, coins, filled, &error));
  EXPECT_EQ(filled, 1);
  EXPECT_FLOAT_EQ(coins[0], 50);
  EXPECT_NE(error.find("voiceOver"), std::string::npos) << error;
  // With a count of 1 the gap is never reached, so the same text now succeeds.
  EXPECT_TRUE(ReadSheetMinCoins(asset, 1, coins, filled, &error));
  EXPECT_FALSE(ReadSheetMinCoins("not json", 1, coins, filled, &error));
  // A text that does not parse resets the count to 0 instead of leaving the 1 from the call
  // before.
  EXPECT_EQ(filled, 0);
}

TEST(TimerBase, FirstElementOnlyAndMissingKeysReadZero) {
  TimerBaseCategorieList list;
  std::string error;
  ASSERT_TRUE(ParseTimerBase(
      R"({"timerBaseCategorie": [{"intrattenimento": 20, "cucina": 240}, {"intrattenimento": 1}]})",
      list, &error))
      << error;
  // The second element's 1 for `intrattenimento` must not replace or add to the first element's
  // 20.
  const TimerBaseCategorie& b = list.timerBaseCategorie.front();
  EXPECT_EQ(b.ForCategory(0), 20);
  EXPECT_EQ(b.ForCategory(6), 240);
  // Category 3 has no key in this text; 7 and -1 are outside the seven categories. Both kinds read
  // 0 rather than fail.
  EXPECT_EQ(b.ForCategory(3), 0);
  EXPECT_EQ(b.ForCategory(7), 0);
  EXPECT_EQ(b.ForCategory(-1), 0);
  // An empty list is an error, so a caller may take front() after a successful parse.
  EXPECT_FALSE(ParseTimerBase(R"({"timerBaseCategorie": []})", list, &error));
  EXPECT_NE(error.find("empty"), std::string::npos);
  EXPECT_FALSE(ParseTimerBase("{", list, &error));
}

// The shipped assets: every room has one, the first vlip (room 1, Intrattenimento) is short
// and every other offered category takes one minute or more.
TEST(TimerBase, ShippedAssetsOfEveryRoom) {
  for (int room = 1; room <= 8; ++room) {
    const std::string path = std::string(VERAVOZ_SOURCE_DIR) + "/data/" + TimerBaseAssetName(room);
    std::string text;
    {
      std::FILE* f = std::fopen(path.c_str(), "rb");
      // Leaves the test at once when an asset is absent, before the null handle reaches fread.
      ASSERT_NE(f, nullptr) << path;
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
      std::fclose(f);
    }
    TimerBaseCategorieList list;
    std::string error;
    ASSERT_TRUE(ParseTimerBase(text, list, &error)) << path << ": " << error;
    // Only categories the room offers are checked. A key missing from an asset reads 0, so it
    // would fail the lower bounds below.
    for (int c = 0; c < CategoriesInRoom(room); ++c) {
      const int base = list.timerBaseCategorie.front().ForCategory(c);
      if (room == 1 && c == 0) {
        EXPECT_GE(base, 15);
        EXPECT_LE(base, 30);
      } else {
        EXPECT_GE(base, 40) << "room " << room << " category " << c;
        EXPECT_LE(base, 600) << "room " << room << " category " << c;
      }
    }
  }
}

// The angle depends on the time alone: it rises until 1.0, holds until 1.2, falls until 2.2, then
// stays at 0.
TEST(Clapperboard, OpensToTwentyFiveDegreesRestsAndCloses) {
  using A = ClapperBoard_RotateAnimation;
  EXPECT_FLOAT_EQ(A::AngleAt(0), 0);
  EXPECT_FLOAT_EQ(A::AngleAt(1.0f), 25);
  EXPECT_FLOAT_EQ(A::AngleAt(1.1f), 25);  // resting open
  EXPECT_FLOAT_EQ(A::AngleAt(1.2f), 25);
  EXPECT_FLOAT_EQ(A::AngleAt(2.2f), 0);
  EXPECT_FLOAT_EQ(A::AngleAt(2.3f), 0);  // resting shut
  float last = 0;
  // Adding 0.05f gathers rounding error, so the last step may miss 1.0; the exact ends are checked
  // above. Equal neighbouring angles are allowed.
  for (float t = 0; t <= 1.0f; t += 0.05f) {
    const float a = A::AngleAt(t);
    EXPECT_GE(a, last);  // opening never goes back
    last = a;
  }
  for (float t = 0; t <= 2.4f; t += 0.01f) {
    EXPECT_GE(A::AngleAt(t), 0) << t;
    EXPECT_LE(A::AngleAt(t), 25) << t;
  }
}

TEST(Stage, FlagsPickTheStage) {
  EXPECT_EQ(StageFromFlags(0, 0), VlipStage::Idle);
  EXPECT_EQ(StageFromFlags(1, 0), VlipStage::Recording);
  EXPECT_EQ(StageFromFlags(0, 1), VlipStage::ResultPending);
  // Both flags set contradict each other and fall back to Idle. Only the value 1 counts as set, so
  // 2 is Idle as well.
  EXPECT_EQ(StageFromFlags(1, 1), VlipStage::Idle);
  EXPECT_EQ(StageFromFlags(2, 0), VlipStage::Idle);
}

TEST(FirstVlipHints, ShowOnlyWhileNoVlipWasPublished) {
  EXPECT_EQ(HintOnEntry(0, 0, 0), FirstVlipHint::NewVlip);
  EXPECT_EQ(HintOnEntry(0, 1, 0), FirstVlipHint::Recording);
  EXPECT_EQ(HintOnEntry(0, 0, 1), FirstVlipHint::Result);
  // Contradicting flags give no hint at all here, whereas StageFromFlags reads them as Idle.
  EXPECT_EQ(HintOnEntry(0, 1, 1), FirstVlipHint::None);
  // One published vlip is enough to silence the hints, whatever the two flags say.
  for (int published : {1, 2, 40})
    for (int rec : {0, 1})
      for (int reward : {0, 1}) EXPECT_EQ(HintOnEntry(published, rec, reward), FirstVlipHint::None);
}

TEST(CategoryNames, KeysOfTheSevenCategories) {
  EXPECT_EQ(CategoryNameKey(0), "IntrattenimentoNomeUpgradeTab");
  EXPECT_EQ(CategoryNameKey(2), "SfidaNomeUpgradeTab");
  EXPECT_EQ(CategoryNameKey(6), "CucinaNomeUpgradeTab");
  // Indexes on either side of 0 to 6 give an empty key.
  EXPECT_TRUE(CategoryNameKey(7).empty());
  EXPECT_TRUE(CategoryNameKey(-1).empty());
}

// Installs a fake platform on a temporary directory for each test, so the clock can be set and the
// log searched through Fakes.
class Absence : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = vz::test_support::MakeTempDir("vz-absence-test");
    PlatformConfig c;
    c.dataDir = dir_.string();
    c.fake = true;
    Platform::Install(c);
  }
  void TearDown() override {
    // The platform is shut down before the data directory it was given is deleted.
    Platform::Shutdown();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(Absence, MeasuredInWholeSecondsUncapped) {
  ASSERT_TRUE(Fakes::SetClockLocal("2026-12-23 10:00:00"));
  const std::string then = Clock::FormatLocal(Clock::Now());
  // The extra 0.7 s shows that the fraction is dropped: 10800.7 gives 10800. Three hours come back
  // whole, without the one-hour cap that offline income puts on its span.
  ASSERT_TRUE(Fakes::AdvanceClock(3 * 3600 + 0.7));
  AbsenceSeconds a = MeasureAbsence(then);
  EXPECT_TRUE(a.measured);
  EXPECT_EQ(a.seconds, 3 * 3600);
}

TEST_F(Absence, NoneWhenMissingUnreadableOrTheClockWentBack) {
  EXPECT_FALSE(MeasureAbsence("").measured);
  // Marked after the empty stamp, so the message searched for can only come from the unreadable
  // one.
  const size_t mark = Fakes::LogMark();
  EXPECT_FALSE(MeasureAbsence("23/12/2026 10:00").measured);
  EXPECT_TRUE(Fakes::LogContainsSince(mark, "DateQuit non leggibile"));
  // A stamp two hours ahead of now is what a clock set back leaves behind; it gives no measurement
  // rather than a negative one.
  const std::string later = Clock::FormatLocal(Clock::Now() + std::chrono::hours(2));
  EXPECT_FALSE(MeasureAbsence(later).measured);
}

}  // namespace
}  // namespace vz
